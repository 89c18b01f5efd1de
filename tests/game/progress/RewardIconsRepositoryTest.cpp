// The pictures the shipped lobby gives its rewards and heroes: every one is a picture the catalogue
// lists (an unlisted id would draw a plain white rectangle), each hero has a portrait of its own, and an
// id the repository does not know, or a picture the designer left empty, gives no picture at all.
#include "StartupTestSupport.h"

#include "game/progress/RewardIconsRepository.h"
#include "game/progress/RunStartup.h"

#include "engine/ui/PictureCatalog.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

using namespace game;

namespace
{

TEST(RewardIconsRepositoryTest, TheShippedLobbyShowsListedPicturesAndAPortraitForEachHero)
{
    test::GameDevice device;
    auto world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(RunStartup(*world, "Lobby"), 0);
    auto* icons = world->FindFirst<RewardIconsRepository>();
    ASSERT_NE(icons, nullptr);
    const engine::PictureCatalog& catalog = world->GetSystem<engine::UiSystem>()->Pictures();

    struct Case
    {
        const char* reward;
        const char* picture;
    } cases[] = {{"coins", "coin"}, {"crystals", "crystal"}, {"tokens", "token"}, {"smallChest", "chest"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reward);
        EXPECT_EQ(icons->GetIconForReward(c.reward), std::optional<std::string>(c.picture));
        EXPECT_NE(catalog.Find(c.picture), nullptr) << "listed in ui/pictures.json";
    }
    EXPECT_EQ(icons->GetIconForReward("chest"), std::nullopt)
        << "a chest reward without an icon asks for this";
    EXPECT_EQ(icons->GetIconForReward("Coins"), std::nullopt) << "ids match exactly";

    std::set<std::string> portraits;
    ASSERT_TRUE(icons->characters);
    for (const auto& hero : icons->characters->Characters)
    {
        SCOPED_TRACE(hero->Id);
        const std::optional<std::string> portrait = icons->GetIconForCharacterReward(hero->Id);
        ASSERT_TRUE(portrait);
        EXPECT_EQ(*portrait, hero->Icon);
        const engine::PictureInfo* picture = catalog.Find(*portrait);
        ASSERT_NE(picture, nullptr) << *portrait << " is listed in ui/pictures.json";
        EXPECT_EQ(picture->shape, engine::PictureShape::Layered) << "a drawing, not a plain shape";
        portraits.insert(*portrait);
    }
    EXPECT_EQ(portraits.size(), icons->characters->Characters.size()) << "no two heroes share a portrait";
    EXPECT_EQ(icons->GetIconForCharacterReward("ghost"), std::nullopt);

    icons->tokens.clear();
    EXPECT_EQ(icons->GetIconForReward("tokens"), std::nullopt) << "a picture left empty is no picture";
}

} // namespace
