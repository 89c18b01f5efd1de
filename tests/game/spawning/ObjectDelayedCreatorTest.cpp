// The delayed creator: nothing before the match has started, then one request a cycle, the newest
// first; requests that cannot be served are dropped without holding up the others, and every
// request that was served ends for its caller.
#include "../combat/CombatTestSupport.h"
#include "DelayedCreationSupport.h"

#include "game/spawning/ObjectDelayedCreator.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using game::ObjectDelayedCreator;

struct Answer
{
    std::string request;
    engine::Ref<engine::SceneObject> copy;
    double at = 0.0;
};

// Asks the creator for copies from routines of its own, as a spawner does, and writes down what
// each request came back with.
class Requester final : public engine::Component
{
  public:
    engine::Ref<ObjectDelayedCreator> creator;
    std::shared_ptr<std::vector<Answer>> answers = std::make_shared<std::vector<Answer>>();

    void Ask(std::string request, engine::TemplateRef<> model, engine::Ref<engine::Transform> parent,
             glm::vec3 at = glm::vec3(0.0f))
    {
        StartRoutine(AskFor(std::move(request), std::move(model), std::move(parent), at));
    }

  private:
    engine::Task<void> AskFor(std::string request, engine::TemplateRef<> model,
                              engine::Ref<engine::Transform> parent, glm::vec3 at)
    {
        auto asked = creator->CreateInstance(std::move(model), std::move(parent), at, DestroyToken());
        engine::Ref<engine::SceneObject> copy = co_await asked;
        answers->push_back({request, copy, GetWorld().Time().Now()});
    }
};

class ObjectDelayedCreatorTest : public ::testing::Test
{
  protected:
    void Build(int32_t startDelay, float delay)
    {
        spawningtest::AddMatch(*world, startDelay);
        engine::SceneObject& holder = world->CreateObject("Creator");
        creator = &holder.AddComponent<ObjectDelayedCreator>();
        creator->delay = delay;
        requester = &world->CreateObject("Requester").AddComponent<Requester>();
        requester->creator = engine::Ref<ObjectDelayedCreator>(*creator);
        parent = &world->CreateObject("Parent").GetTransform();
        parent->SetPosition(glm::vec3(100, 0, 0));
        answers = requester->answers;
    }

    // A new scene for the next case of a table.
    void Fresh()
    {
        models.reset();
        world = combattest::NewWorld();
        models = std::make_unique<spawningtest::Models>(*world);
    }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (const Answer& answer : *answers)
        {
            order.push_back(answer.request);
        }
        return order;
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::unique_ptr<spawningtest::Models> models = std::make_unique<spawningtest::Models>(*world);
    ObjectDelayedCreator* creator = nullptr;
    Requester* requester = nullptr;
    engine::Transform* parent = nullptr;
    std::shared_ptr<std::vector<Answer>> answers;
};

// Requests made before the match has started wait for it; requests that arrive together at a
// running creator wait for its next cycle. Either way the newest is made first, one per period.
TEST_F(ObjectDelayedCreatorTest, TheNewestRequestIsMadeFirstOnePerPeriodOnceTheMatchHasStarted)
{
    struct Case
    {
        const char* name;
        int32_t startDelay;
        double askAt;
        double firstNoEarlierThan;
        double firstNoLaterThan;
    };
    const Case cases[] = {
        {"asked before the start", 3, 0.5, 3.0, 3.1},
        {"asked of a running creator", 0, 5.3, 5.3, 6.4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        Build(c.startDelay, 1.0f);
        world->RunFor(c.askAt);
        for (const char* name : {"A", "B", "C"})
        {
            requester->Ask(name, models->Add(name), engine::Ref<engine::Transform>(*parent),
                           glm::vec3(1, 2, 3));
        }
        const double quiet = c.firstNoEarlierThan - world->Time().Now() - 0.05;
        if (quiet > 0.0)
        {
            world->RunFor(quiet);
            EXPECT_TRUE(answers->empty());
            EXPECT_EQ(parent->ChildCount(), 0u);
        }

        world->RunFor(4.0);
        ASSERT_EQ(Order(), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_GE((*answers)[0].at, c.firstNoEarlierThan);
        EXPECT_LE((*answers)[0].at, c.firstNoLaterThan);
        for (size_t i = 1; i < answers->size(); ++i)
        {
            // The period plus the frame the loop spends looking at the match's start.
            EXPECT_NEAR((*answers)[i].at - (*answers)[i - 1].at, 1.0, 0.05);
        }
        for (const Answer& answer : *answers)
        {
            ASSERT_TRUE(answer.copy);
            EXPECT_EQ(answer.copy->Name(), answer.request);
            EXPECT_EQ(answer.copy->GetTransform().Parent(), parent);
            EXPECT_EQ(answer.copy->GetTransform().Position(), glm::vec3(1, 2, 3));
        }
    }
}

TEST_F(ObjectDelayedCreatorTest, WithNoDelayOneRequestIsServedAFrame)
{
    Build(0, 0.0f);
    world->RunFor(0.5);
    for (int i = 0; i < 5; ++i)
    {
        requester->Ask(std::to_string(i), models->Add(std::to_string(i)), {});
    }
    const auto made = [&]
    {
        size_t count = 0;
        for (int i = 0; i < 5; ++i)
        {
            count += world->FindByPath(std::to_string(i)) ? 1 : 0;
        }
        return count;
    };
    world->RunFrames(1);
    ASSERT_EQ(made(), 1u);
    EXPECT_NE(world->FindByPath("4"), nullptr);
    for (size_t frame = 2; frame <= 5; ++frame)
    {
        world->RunFrames(1);
        EXPECT_EQ(made(), frame);
    }
    world->RunFrames(1);
    ASSERT_EQ(answers->size(), 5u);
    EXPECT_EQ(answers->front().copy->GetTransform().Parent(), nullptr); // no parent: the top level
}

// A request whose template is missing or whose parent is gone is dropped with a line in the log and
// ends for its caller without a copy; the good requests around it are served in their turn, and
// the dropped ones cost no period of their own.
TEST_F(ObjectDelayedCreatorTest, ARequestThatCannotBeServedHoldsUpNoOther)
{
    Build(1, 1.0f);
    engine::LogCapture log;
    engine::Transform& doomed = world->CreateObject("Doomed").GetTransform();
    requester->Ask("A", models->Add("A"), engine::Ref<engine::Transform>(*parent));
    requester->Ask("no template", engine::TemplateRef<>(), engine::Ref<engine::Transform>(*parent));
    requester->Ask("parent gone", models->Add("Orphan"), engine::Ref<engine::Transform>(doomed));
    requester->Ask("D", models->Add("D"), engine::Ref<engine::Transform>(*parent));
    world->Destroy(doomed.Object());

    world->RunFor(3.5);
    ASSERT_EQ(answers->size(), 4u);
    std::map<std::string, Answer> byRequest;
    for (const Answer& answer : *answers)
    {
        byRequest[answer.request] = answer;
    }
    EXPECT_EQ(answers->front().request, "D");
    EXPECT_TRUE(byRequest["D"].copy);
    EXPECT_FALSE(byRequest["parent gone"].copy);
    EXPECT_FALSE(byRequest["no template"].copy);
    EXPECT_TRUE(byRequest["A"].copy);
    // The next cycle drops the two and still makes A.
    EXPECT_NEAR(byRequest["A"].at - byRequest["D"].at, 1.0, 0.05);
    EXPECT_EQ(byRequest["parent gone"].at, byRequest["A"].at);
    EXPECT_EQ(byRequest["no template"].at, byRequest["A"].at);
    EXPECT_EQ(log.Count("a request without its template is dropped"), 1u);
    EXPECT_EQ(log.Count("the request for Orphan is dropped; the object it was to be placed under is gone"),
              1u);
    EXPECT_EQ(world->FindByPath("Orphan"), nullptr);
    EXPECT_EQ(parent->ChildCount(), 2u);
}

// A copy that is gone again before its caller looks ends the request all the same: the caller
// hears of it (with nothing in hand) instead of waiting for a copy that never comes.
TEST_F(ObjectDelayedCreatorTest, ARequestWhoseCopyIsAlreadyGoneStillEndsForItsCaller)
{
    Build(0, 0.5f);
    requester->Ask("gone", models->AddGoneAtOnce("Gone"), engine::Ref<engine::Transform>(*parent));
    requester->Ask("kept", models->Add("Kept"), engine::Ref<engine::Transform>(*parent));
    world->RunFor(2.0);
    ASSERT_EQ(Order(), (std::vector<std::string>{"kept", "gone"}));
    EXPECT_TRUE((*answers)[0].copy);
    EXPECT_FALSE((*answers)[1].copy);
}

// A caller that goes away while it waits leaves its request behind: the copy still comes at its
// turn and stays, with nobody to receive it, and nothing of the caller waits on.
TEST_F(ObjectDelayedCreatorTest, ACancelledRequestIsStillMadeAtItsTurn)
{
    Build(2, 0.5f);
    world->RunFrames(1);
    const size_t before = world->Routines().ActiveCount();
    requester->Ask("left", models->Add("Left"), engine::Ref<engine::Transform>(*parent));
    EXPECT_EQ(world->Routines().ActiveCount(), before + 1);
    world->RunFor(1.0);
    world->Destroy(requester->Object());
    world->RunFrames(1);
    EXPECT_EQ(world->Routines().ActiveCount(), before);
    EXPECT_EQ(creator->Pending(), 1u);

    world->RunFor(1.5);
    EXPECT_EQ(creator->Pending(), 0u);
    EXPECT_NE(world->FindByPath("Parent/Left"), nullptr);
    EXPECT_TRUE(answers->empty());
}

TEST_F(ObjectDelayedCreatorTest, WithoutAMatchNothingIsEverCreated)
{
    engine::LogCapture log;
    creator = &world->CreateObject("Creator").AddComponent<ObjectDelayedCreator>();
    creator->delay = 0.1f;
    requester = &world->CreateObject("Requester").AddComponent<Requester>();
    requester->creator = engine::Ref<ObjectDelayedCreator>(*creator);
    requester->Ask("A", models->Add("A"), {});
    world->RunFor(3.0);
    EXPECT_EQ(
        log.Count("Creator: no StarBadgeGameMechanic in the scene; the delayed creator creates nothing"), 1u);
    EXPECT_EQ(creator->Pending(), 1u);
    EXPECT_TRUE(requester->answers->empty());
}

} // namespace
