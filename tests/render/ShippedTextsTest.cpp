// Every shipped label, laid out with the real font at the size it is shown on a 540x960 screen,
// leaves no paragraph's last word alone on a line: the lobby with each of its popups, and the match
// with each tutorial panel its templates bring.
#include "game/progress/RunStartup.h"
#include "game/progress/StartupTestSupport.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiSystem.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/TutorialStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const engine::FontAtlas& Font()
{
    static std::shared_ptr<const engine::FontAtlas> font = [] {
        std::string error;
        auto f = engine::FontAtlas::Shared(engine::FontAtlas::kDefaultFont, error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

// The labels in sight now, each laid out as the UI pass lays it out (canvas units; the ratios are
// the screen's). Returns how many were looked at.
int ExpectNoLoneLastWords(engine::World& world, const std::string& where)
{
    engine::Canvas::ForceUpdateAllCanvases(world);
    int looked = 0;
    for (const engine::TextLabel* label : world.FindAll<engine::TextLabel>())
    {
        if (label->text.find(' ') == std::string::npos || !label->Object().ActiveInHierarchy())
        {
            continue;
        }
        const auto* rect = label->Object().GetComponent<engine::RectTransform>();
        if (!rect)
        {
            continue;
        }
        ++looked;
        const engine::UiRect box = rect->CanvasRect();
        engine::TextStyle style;
        style.size = label->fontSize;
        style.shrinkToFit = label->shrinkToFit;
        style.align = {engine::HorizontalFraction(label->alignment), engine::VerticalFraction(label->alignment)};
        const engine::TextBlock block = engine::LayoutText(Font(), {{label->PlainText()}}, style, {box.width, box.height});
        for (size_t n = 1; n < block.lineText.size(); ++n)
        {
            const bool wrappedInto = !block.paragraphEnds[n - 1];
            if (wrappedInto && block.paragraphEnds[n])
            {
                EXPECT_NE(block.lineText[n].find(U' '), std::u32string::npos)
                    << where << ": \"" << label->Object().Path() << "\" (\"" << label->text
                    << "\") leaves a word alone on line " << n + 1;
            }
        }
    }
    return looked;
}

TEST(ShippedTexts, NoLabelLeavesAWordAloneAt540x960)
{
    game::test::GameDevice device;
    auto world = device.NewWorld();
    world->GetSystem<engine::UiSystem>()->ResizeScreen({540.0f, 960.0f});
    ASSERT_EQ(game::RunStartup(*world), 0);
    world->RunFrames(2);
    int looked = ExpectNoLoneLastWords(*world, "lobby");
    // Each popup of the lobby on its own.
    engine::SceneObject* canvas = world->FindByPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::SceneObject*> hidden;
    for (engine::Transform* child : canvas->GetTransform().Children())
    {
        if (!child->Object().ActiveSelf())
        {
            hidden.push_back(&child->Object());
        }
    }
    ASSERT_FALSE(hidden.empty());
    for (engine::SceneObject* popup : hidden)
    {
        popup->SetActive(true);
        world->RunFrames(1);
        looked += ExpectNoLoneLastWords(*world, "lobby, " + popup->Name());
        popup->SetActive(false);
    }

    // The match's tutorial panels, each as the match shows it.
    auto match = device.NewWorld();
    match->GetSystem<engine::UiSystem>()->ResizeScreen({540.0f, 960.0f});
    ASSERT_EQ(game::RunStartup(*match, std::string("Game")), 0);
    match->RunFrames(2);
    const game::StarBadgeGameMechanic* mechanic = match->FindFirst<game::StarBadgeGameMechanic>();
    ASSERT_NE(mechanic, nullptr);
    int tutorials = 0;
    for (int frame = 0; frame < 60 * 30 && tutorials < static_cast<int>(mechanic->tutorialSteps.size()); ++frame)
    {
        match->RunFrames(1);
        if (game::TutorialStep* step = match->FindFirst<game::TutorialStep>())
        {
            ++tutorials;
            looked += ExpectNoLoneLastWords(*match, "match, " + step->Object().Name());
            step->Close();
        }
    }
    EXPECT_EQ(tutorials, static_cast<int>(mechanic->tutorialSteps.size()));
    EXPECT_GT(looked, 10) << "the labels were there to look at";
}

} // namespace
