/*
 * Presses the back key through UiInput::Back() and checks which handlers are asked, in what order,
 * and whose answer comes back. Probes on scene objects write their object's name to the fixture's
 * shared journal and answer with their takes flag; Asked() drains that journal after a press. The
 * fixture also counts runs of the back action, which is reached only when no handler takes the
 * key. The expected order is drawing order from the top down, then owners that draw nothing.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/input/InputEvent.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{

// What a popup, a tab or a match does with the back key: notes that it was asked and says
// whether it took the press.
class BackProbe : public Component
{
  public:
    std::vector<std::string>* journal = nullptr;
    bool takes = true;

    // The lambda reads journal and takes at press time, not at registration, so a test can change
    // either on a probe that is already registered.
    void OnCreated() override
    {
        GetWorld().GetSystem<UiInput>()->AddBackHandler(*this, [this] {
            journal->push_back(Object().Name());
            return takes;
        });
    }
};

class BackHandlersTest : public ::testing::Test
{
  protected:
    // Nowhere to go back to unless a test says otherwise.
    void SetUp() override
    {
        // Returning false makes Back() answer false when the key falls through, which tells such a
        // press from one a handler took.
        t.input->SetBackAction([this](World&) {
            ++fallbacks;
            return false;
        });
    }
    // A full-screen panel with a back handler, drawn over what came before it.
    BackProbe& Popup(const std::string& name, SceneObject* parent = nullptr)
    {
        SceneObject& o = t.Box(name, 0, 0, 1080, 1920, parent);
        o.AddComponent<Image>();
        return Probe(o);
    }
    BackProbe& Probe(SceneObject& o)
    {
        // Set before OnCreated registers; AddComponent runs it inside the call.
        auto& probe = o.AddComponent<BackProbe>();
        probe.journal = &journal;
        return probe;
    }
    // Empties the journal as it hands it over, so an expectation sees only the presses made since
    // the last call.
    std::vector<std::string> Asked()
    {
        std::vector<std::string> asked;
        asked.swap(journal);
        return asked;
    }

    uitest::UiTestWorld t;
    std::vector<std::string> journal;
    int fallbacks = 0;
};

using Names = std::vector<std::string>;

TEST_F(BackHandlersTest, TheTopmostShownPopupTakesTheKeyThenTheOneBelowIt)
{
    // Registered first but drawn on top of the rest: a later canvas sort order.
    SceneObject& topCanvas = t.world.CreateObject("Top");
    topCanvas.AddComponent<RectTransform>();
    topCanvas.AddComponent<Canvas>().sortOrder = 5;
    BackProbe& quit = Popup("Quit", &topCanvas);
    // Energy and StarRoad go under the same canvas, so the one added later is drawn on top and
    // asked first.
    BackProbe& energy = Popup("Energy");
    BackProbe& road = Popup("StarRoad");

    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"Quit"});

    quit.Object().SetActive(false);
    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"StarRoad"}) << "a closed popup is not asked";

    // Only the component is disabled; its object stays shown, and that is still enough to leave
    // the handler out.
    road.SetEnabled(false);
    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"Energy"}) << "a disabled handler's owner is not asked";

    energy.Object().SetActive(false);
    EXPECT_FALSE(t.input->Back()) << "nothing took it: the back action's answer";
    EXPECT_EQ(Asked(), Names{});
    EXPECT_EQ(fallbacks, 1);

    // Enabling the probe brings its handler back without a new registration, while Quit and Energy
    // stay hidden.
    road.SetEnabled(true);
    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"StarRoad"});
}

TEST_F(BackHandlersTest, AHandlerThatDeclinesPassesTheKeyDownAndTheFallbackComesLast)
{
    Popup("Tabs");
    Popup("Heroes").takes = false;
    t.input->SetBackAction([&](World&) {
        ++fallbacks;
        return true;
    });

    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), (Names{"Heroes", "Tabs"}));
    EXPECT_EQ(fallbacks, 0);

    t.world.FindByPath("Canvas/Tabs")->GetComponent<BackProbe>()->takes = false;
    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), (Names{"Heroes", "Tabs"}));
    EXPECT_EQ(fallbacks, 1) << "every handler declined: the back action runs";
}

TEST_F(BackHandlersTest, OwnersThatDrawNothingComeUnderEveryPopupLastRegisteredFirst)
{
    // Plain objects with no RectTransform or Image, so no drawing order decides between them:
    // Pause, registered last, is asked before Match.
    Probe(t.world.CreateObject("Match"));
    Probe(t.world.CreateObject("Pause"));
    BackProbe& chest = Popup("Chest");

    EXPECT_TRUE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"Chest"});

    chest.takes = false;
    for (BackProbe* p : t.world.FindAll<BackProbe>())
    {
        p->takes = false;
    }
    EXPECT_FALSE(t.input->Back());
    EXPECT_EQ(Asked(), (Names{"Chest", "Pause", "Match"}));
}

TEST_F(BackHandlersTest, AHandlerEndsWithItsOwnerEvenWhenAnotherDestroysItMidPress)
{
    BackProbe& below = Popup("Below");
    below.takes = false;
    Popup("Above").takes = false;
    // The handler on top closes the one below for good while the press is going on.
    SceneObject& closer = t.Box("Closer", 0, 0, 1080, 1920);
    closer.AddComponent<Image>();
    Ref<SceneObject> belowObject(below.Object());
    t.input->AddBackHandler(closer.AddComponent<Image>(), [&] {
        journal.push_back("Closer");
        t.world.Destroy(*belowObject);
        return false;
    });
    // Below, Above and Closer. After the press Below's handler is no longer counted, even before
    // the next Step.
    EXPECT_EQ(t.input->BackHandlerList().Count(), 3u);

    EXPECT_FALSE(t.input->Back());
    EXPECT_EQ(Asked(), (Names{"Closer", "Above"}));
    EXPECT_EQ(t.input->BackHandlerList().Count(), 2u);

    // Closer goes before the second press, so its lambda, which dereferences belowObject, runs
    // just once.
    t.world.Destroy(closer);
    t.world.Step();
    EXPECT_FALSE(t.input->Back());
    EXPECT_EQ(Asked(), Names{"Above"}) << "the destroyed owner's handler is gone, not skipped once";
}

TEST_F(BackHandlersTest, EveryPressReachesTheInputBoundaryWhoeverTakesIt)
{
    Popup("Popup");
    std::vector<InputEvent> delivered;
    Subscription s = t.input->Delivered().Subscribe([&](const InputEvent& e) { delivered.push_back(e); });

    t.input->Back();
    // The second press finds no shown handler and falls to the fixture's action, which declines;
    // it is delivered all the same.
    t.world.FindByPath("Canvas/Popup")->SetActive(false);
    t.input->Back();
    ASSERT_EQ(delivered.size(), 2u) << "a replay must give back the press a handler took too";
    EXPECT_EQ(delivered[0].kind, InputEvent::Kind::Back);
    EXPECT_EQ(delivered[1].kind, InputEvent::Kind::Back);
}

} // namespace
