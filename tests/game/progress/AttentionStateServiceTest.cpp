/*
 * Checks how many attention marks the heroes earn from their level, tokens and seen flag. The
 * count can be read in two ways: computed on request, which works before any frame has run, and
 * published as an observable value, which stays 0 until the service starts and then follows the
 * store. The fixture supplies store, catalogue and service, and the tests change the heroes
 * through the store.
 */
#include "game/progress/AttentionStateService.h"

#include "AttentionTestSupport.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

TEST_F(AttentionFixture, EachHeroAddsOneForAReachedStepAndOneWhileUnseen)
{
    struct Case
    {
        const char* id;
        std::int32_t level, tokens;
        bool seen;
        std::int32_t expected;
    };
    // Tokens are compared with the sum of the steps up to the next level: a knight at level 1
    // needs 10 + 20 = 30, so 10 give nothing and 30 give one. At level 3 and beyond no step is
    // left, and a hero outside the catalogue can count only as unseen.
    const Case cases[] = {
        {"knight", 0, 0, false, 1},     {"knight", 0, 9, true, 0},   {"knight", 0, 10, true, 1},
        {"knight", 0, 10, false, 2},    {"knight", 1, 10, true, 0},  {"knight", 1, 30, true, 1},
        {"knight", 2, 59, true, 0},     {"knight", 3, 999, true, 0}, {"knight", 7, 999, false, 1},
        {"idle", 1, 999, true, 0},      {"idle", 0, 5, true, 1},     {"stranger", 0, 999, true, 0},
        {"stranger", 0, 999, false, 1},
    };
    AttentionStateService& service = MakeService();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " level " + std::to_string(c.level) + " tokens " +
                     std::to_string(c.tokens));
        // Empties the list so that Hero(0) is the hero of this case and no earlier one adds to the
        // count.
        while (!store_->CharacterGameStates().IsEmpty())
        {
            store_->CharacterGameStates().RemoveAt(0);
        }
        store_->AddCharacter(c.id);
        Hero(0).Level().Set(c.level);
        Hero(0).TokensCount().Set(c.tokens);
        Hero(0).HasBeenSeen().Set(c.seen);
        EXPECT_EQ(service.GetCountOfAttentionItemsForCharacters(), c.expected);
    }
}

TEST_F(AttentionFixture, TheCountFollowsTokensLevelsSeenFlagsAndNewHeroes)
{
    store_->AddCharacter("knight");
    Hero(0).HasBeenSeen().Set(true);
    AttentionStateService& service = MakeService();
    EXPECT_EQ(service.CountOfAttentionItemsForCharacters().Value(), 0) << "0 until it starts";
    world_->RunFrames(1);

    // Subscribing delivers the current value at once, hence the leading 0. The six changes below
    // then give one value each: 1, 0, 1, 2, 1, 2.
    std::vector<std::int32_t> heard;
    auto subscription = service.CountOfAttentionItemsForCharacters().Subscribe([&](const std::int32_t& v)
                                                                               { heard.push_back(v); });

    Hero(0).TokensCount().Set(10); // step 1 reached
    Hero(0).Level().Set(1);        // upgraded: the next threshold is 30
    store_->AddCharacter("idle");  // new and unseen
    Hero(1).TokensCount().Set(5);  // its first step reached
    Hero(1).HasBeenSeen().Set(true);
    Hero(0).TokensCount().Set(30);
    EXPECT_EQ(heard, (std::vector<std::int32_t>{0, 1, 0, 1, 2, 1, 2}));
    EXPECT_EQ(service.GetCountOfAttentionItemsForCharacters(), 2);
}

TEST_F(AttentionFixture, AnUnsetStoreIsFoundInTheScene)
{
    // gameStateService is left unset on purpose. The new knight has no tokens and is unseen, so a
    // count of 1 proves that the store was found.
    store_->AddCharacter("knight");
    auto& service = world_->CreateObject("Attention").AddComponent<AttentionStateService>();
    service.characters = world_->Assets().DataOf<CharacterListData>("CharacterList");
    world_->RunFrames(1);
    EXPECT_EQ(service.CountOfAttentionItemsForCharacters().Value(), 1);
}

} // namespace
} // namespace game::test
