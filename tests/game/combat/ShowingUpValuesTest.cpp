/*
 * Drives the pool that floats number labels over a character, using the shipped label templates in
 * a running world. The pool returns the label's component, and the tests read back from it the
 * text, the template it was made from and where it hangs. A label is a child of the character, so
 * its life is followed along two paths: by the clock, until its own life time ends, and through
 * the character being destroyed first. A missing template has to give null and a log message, with
 * nothing added to the character.
 */
#include "CombatTestSupport.h"

#include "game/combat/ShowingUpValues.h"
#include "game/combat/ShowingUpValuesPool.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using combattest::Stage;

// A scene with the pool wired to the shipped label templates, and a character to show numbers over.
struct LabelScene
{
    // The two raw pointers below refer to objects in this world, so they hold only while the world
    // and those objects live.
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    game::ShowingUpValuesPool* pool = nullptr;
    engine::SceneObject* character = nullptr;

    LabelScene()
    {
        Stage stage(*world);
        engine::SceneObject& holder = stage.Add("Labels");
        pool = &holder.AddComponent<game::ShowingUpValuesPool>();
        engine::AssetStore& assets = world->Assets();
        // All four lookups report into this one string, and the single check after them expects it
        // to be still empty.
        std::string error;
        pool->showingUpEnemyDamageTemplate =
            assets.TemplateOf<game::ShowingUpValues>("EnemyDamageLabel", &error);
        pool->showingUpReceivingDamageTemplate =
            assets.TemplateOf<game::ShowingUpValues>("ReceivedDamageLabel", &error);
        pool->showingUpReceivingExperienceTemplate =
            assets.TemplateOf<game::ShowingUpValues>("ExperienceLabel", &error);
        pool->showingUpHealingTemplate = assets.TemplateOf<game::ShowingUpValues>("HealingLabel", &error);
        EXPECT_EQ(error, "");
        // Standing off the origin keeps local and world placement apart. A label put at the
        // template's position in world space would be off by (3, 0, -2) in local terms and fail
        // the placement check.
        character = &stage.Add("Character", nullptr, glm::vec3(3.0f, 0.0f, -2.0f));
        stage.Go();
        world->RunFrames(1);
    }

    static std::string TextOf(const game::ShowingUpValues& shown) { return shown.label->text; }
};

using ShowFn = std::function<game::ShowingUpValues*(game::ShowingUpValuesPool&, int, engine::Transform&)>;

// One pool operation and the template it must use. The member function pointers fit ShowFn because
// std::function calls them on the pool passed as the first argument.
struct TemplateCase
{
    const char* operation;
    ShowFn show;
    const char* templateName;
};

TEST(ShowingUpValuesTest, EachOperationMakesItsOwnLabelOverTheCharacter)
{
    const std::vector<TemplateCase> cases = {
        {"ShowUpEnemyDamage", &game::ShowingUpValuesPool::ShowUpEnemyDamage, "EnemyDamageLabel"},
        {"ShowUpReceivingDamage", &game::ShowingUpValuesPool::ShowUpReceivingDamage, "ReceivedDamageLabel"},
        {"ShowUpExperience", &game::ShowingUpValuesPool::ShowUpExperience, "ExperienceLabel"},
        {"ShowUpHealing", &game::ShowingUpValuesPool::ShowUpHealing, "HealingLabel"},
    };
    for (const TemplateCase& c : cases)
    {
        SCOPED_TRACE(c.operation);
        LabelScene scene;
        game::ShowingUpValues* shown = c.show(*scene.pool, 17, scene.character->GetTransform());
        ASSERT_NE(shown, nullptr);
        // The new object carries the template's name with no suffix, which is how the four
        // templates are told apart.
        EXPECT_EQ(shown->Object().Name(), c.templateName);
        EXPECT_EQ(LabelScene::TextOf(*shown), "17");
        EXPECT_EQ(shown->GetTransform().Parent(), &scene.character->GetTransform());
        const engine::SceneObject* model = scene.world->Assets().Template(c.templateName).Get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(shown->GetTransform().LocalPosition(), model->GetTransform().LocalPosition())
            << "placed by the template's local placement, relative to the character";
    }
}

TEST(ShowingUpValuesTest, NumbersAreWrittenInPlainDigits)
{
    LabelScene scene;
    // Zero still gets a label, the minus sign is kept, and eight digits are written without
    // grouping.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {7, "7"}, {-12, "-12"}, {12345678, "12345678"}};
    for (const auto& [value, text] : cases)
    {
        game::ShowingUpValues* shown = scene.pool->ShowUpEnemyDamage(value, scene.character->GetTransform());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(LabelScene::TextOf(*shown), text);
    }
}

TEST(ShowingUpValuesTest, ALabelRisesFadesAndIsRemovedAfterItsLifeTime)
{
    LabelScene scene;
    game::ShowingUpValues* shown = scene.pool->ShowUpEnemyDamage(5, scene.character->GetTransform());
    ASSERT_NE(shown, nullptr);
    // The object is destroyed during the test, so its end is asked of a handle. The plain
    // pointers, shown and group, must not be used after that.
    const engine::Ref<engine::SceneObject> label = shown->Object().Handle();
    const float startHeight = shown->GetTransform().Position().y;
    const float life = shown->destroyAfter;
    const auto* group = shown->Object().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    // The two waits bracket the life time: the label must still exist at life - 0.1 and be gone at
    // life - 0.1 + 0.15 = life + 0.05.
    scene.world->RunFor(life - 0.1);
    ASSERT_TRUE(label.IsAlive());
    EXPECT_GT(label->GetTransform().Position().y, startHeight + 0.3f);
    EXPECT_LT(group->alpha, 0.5f);
    scene.world->RunFor(0.15);
    EXPECT_FALSE(label.IsAlive());
}

TEST(ShowingUpValuesTest, SeveralHitsInOneFrameShowSeveralLabels)
{
    LabelScene scene;
    for (int damage : {3, 0, 9})
    {
        scene.pool->ShowUpReceivingDamage(damage, scene.character->GetTransform());
    }
    std::vector<std::string> shown;
    // The character starts without children, so each child here is a label. Reading them in order
    // also proves that a later hit neither replaces nor overtakes an earlier one.
    for (engine::Transform* child : scene.character->GetTransform().Children())
    {
        shown.push_back(child->Object().GetComponent<game::ShowingUpValues>()->label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "0", "9"}));
}

TEST(ShowingUpValuesTest, ALabelGoesWithItsCharacter)
{
    LabelScene scene;
    game::ShowingUpValues* shown = scene.pool->ShowUpHealing(20, scene.character->GetTransform());
    ASSERT_NE(shown, nullptr);
    const engine::Ref<engine::SceneObject> label = shown->Object().Handle();
    // Counted while the label is up, so the routine that will remove it is included; once the
    // label has gone, exactly one fewer must be left.
    const size_t routines = scene.world->Routines().ActiveCount();

    scene.world->Destroy(*scene.character);
    EXPECT_FALSE(label.IsAlive());
    scene.world->RunFor(2.0);
    EXPECT_EQ(scene.world->Routines().ActiveCount(), routines - 1) << "the removal ends with the label";
}

TEST(ShowingUpValuesTest, AMissingTemplateShowsNothingAndSaysWhich)
{
    LabelScene scene;
    scene.pool->showingUpHealingTemplate = {};
    // The capture has to exist before the call to see its message, which starts with the name of
    // the pool's object.
    engine::LogCapture log;
    EXPECT_EQ(scene.pool->ShowUpHealing(5, scene.character->GetTransform()), nullptr);
    EXPECT_EQ(log.Count("Labels: ShowingUpValuesPool has no showingUpHealingTemplate"), 1u);
    EXPECT_EQ(scene.character->GetTransform().ChildCount(), 0u);
}

} // namespace
