/*
 * Builds the roster once at start, then handles selection. The steps depend on their order: the
 * references are resolved, an empty store gets its starting hero, page changes are subscribed to,
 * cards are copied from the template, and one card is selected. Later, a click goes through
 * Select, which moves the highlight and fills the detail panel, and a visit to the roster page
 * marks the heroes as seen. The store owns the progress; the cards only share its state objects.
 */
#include "game/lobby/CharacterCardList.h"

#include "game/lobby/CharacterInfo.h"
#include "game/progress/GameStateService.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void CharacterCardList::OnStart()
{
    // A reference set in the scene wins; the search runs only when it was left empty.
    if (!gameStateService)
    {
        if (GameStateService* found = GetWorld().FindFirst<GameStateService>())
        {
            gameStateService = engine::Ref<GameStateService>(*found);
        }
    }
    if (!scrollSnapBehaviour)
    {
        if (engine::PageView* menu = Object().GetComponentInParent<engine::PageView>())
        {
            scrollSnapBehaviour = engine::Ref<engine::PageView>(*menu);
        }
    }
    GameStateService* store = gameStateService.Get();
    const CharacterListData* catalogue = listData.Get();
    CharacterCard* cardTemplate = template_.Get();
    // Checked before anything is changed, so a list that lacks one of these neither gives a hero
    // nor hides its template.
    if (!store || !catalogue || !cardTemplate)
    {
        engine::Log::Format(
            "{0}: CharacterCardList needs a progress store, listData and template; the roster "
            "stays empty",
            Object().Path());
        return;
    }

    // Only an entirely empty store gets the gift. A player whose heroes are all missing from the
    // catalogue still owns some, so nothing is added.
    if (store->CharacterGameStates().IsEmpty())
    {
        if (const CharacterData* first = catalogue->First())
        {
            store->AddCharacter(*first);
            // Saved here: otherwise the starting hero is only kept if some later save point happens to run.
            store->SaveProgress();
        }
    }

    // After the gift, so a lobby that opens on the roster marks the starting hero as seen too.
    if (engine::PageView* menu = scrollSnapBehaviour.Get())
    {
        Own(menu->CurrentPage().Subscribe(
            [this](const int& page)
            {
                if (page == RosterPage)
                {
                    MarkAllSeen();
                }
            }));
    }

    engine::World& world = GetWorld();
    engine::SceneObject& templateObject = cardTemplate->Object();
    // Copies go under the template's own parent, so they share whatever layout that parent has.
    engine::Transform* container = templateObject.GetTransform().Parent();
    for (const engine::AssetRef<CharacterData>& hero : catalogue->Characters)
    {
        if (!hero)
        {
            continue;
        }
        // Going through the catalogue fixes the order: with A, B and C listed and C and A owned,
        // the cards are A, then C.
        const CharacterGameStatePtr state = store->FindCharacterState(hero->Id);
        if (!state)
        {
            continue;
        }
        engine::SceneObject& copy = world.Instantiate(templateObject, std::nullopt, container);
        // Named after its hero, so each card has a path of its own.
        copy.SetName(hero->Id);
        // Switched on explicitly, so a template that is kept inactive still gives visible cards.
        copy.SetActive(true);
        CharacterCard* card = copy.GetComponent<CharacterCard>();
        if (!card)
        {
            continue;
        }
        card->SetInfo(hero, state);
        if (engine::Button* button = copy.GetComponent<engine::Button>())
        {
            // Owned by the card; the handles keep a click from reaching a list or card already gone.
            engine::Ref<CharacterCard> handle(*card);
            engine::Ref<CharacterCardList> self(*this);
            card->Own(button->OnClick().Subscribe(
                [self, handle]()
                {
                    CharacterCardList* list = self.Get();
                    CharacterCard* clicked = handle.Get();
                    if (list && clicked)
                    {
                        list->Select(*clicked);
                    }
                }));
        }
        _characterCards.emplace_back(*card);
    }
    // Hidden only after the loop, and also when no card was made, so the sample card is not left
    // among the real ones.
    templateObject.SetActive(false);

    if (engine::TextLabel* count = classCountLabel.Get())
    {
        // The first number counts the store's heroes, not the cards, so an owned hero without a
        // catalogue entry is included.
        count->text = engine::CompositeFormat::Format(
            classCountLabelText, static_cast<std::int64_t>(store->CharacterGameStates().Count()),
            static_cast<std::int64_t>(catalogue->Characters.size()));
    }

    const std::vector<CharacterCard*> cards = Cards();
    if (cards.empty())
    {
        if (CharacterInfo* info = characterInfo.Get())
        {
            info->Object().SetActive(false);
        }
        return;
    }
    // The first card is the fallback, both when no hero is selected in the store and when the
    // selected one has no card.
    CharacterCard* chosen = cards.front();
    if (const std::optional<std::string>& selected = store->SelectedCharacter().Value())
    {
        for (CharacterCard* card : cards)
        {
            // Data is filled for each card in the list, because SetInfo ran with a hero and a
            // state that were both checked.
            if (card->Data()->Id == *selected)
            {
                chosen = card;
                break;
            }
        }
    }
    Select(*chosen);
}

// Shared by clicks and the initial choice. It changes only what is displayed; the store's
// SelectedCharacter is not written here.
void CharacterCardList::Select(CharacterCard& card)
{
    ShowSelectedCard(card);
    if (CharacterInfo* info = characterInfo.Get())
    {
        info->SetInfo(card.Data(), card.CharacterState());
    }
}

void CharacterCardList::ShowSelectedCard(const CharacterCard& card)
{
    for (CharacterCard* each : Cards())
    {
        // Compares addresses, so the given card is switched on and the others off in one pass,
        // with no record of the previous choice.
        each->SetSelected(each == &card);
    }
}

// Drops references whose card is gone. The result holds plain pointers, so use it right away and
// ask again later rather than keeping it.
std::vector<CharacterCard*> CharacterCardList::Cards() const
{
    std::vector<CharacterCard*> cards;
    for (const engine::Ref<CharacterCard>& card : _characterCards)
    {
        if (CharacterCard* live = card.Get())
        {
            cards.push_back(live);
        }
    }
    return cards;
}

void CharacterCardList::MarkAllSeen()
{
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        return;
    }
    for (const CharacterGameStatePtr& hero : store->CharacterGameStates())
    {
        hero->HasBeenSeen().Set(true);
    }
    // One save after the loop covers all the heroes, instead of one save for each.
    store->SaveProgress();
}

} // namespace game
