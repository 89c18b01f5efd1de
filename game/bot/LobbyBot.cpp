/*
 * Runs a step machine: each call of Act counts pause_ down and, when it runs out, does the work of
 * the current step. Screen objects are looked up afresh at each action, so only the step, the
 * counters and the picked name live from one frame to the next. Clicks on the tabs, a card and the
 * select button go through Press, which hands over to the following step on success or after
 * enough failures. Next sets the step and its pause and clears the tries. Once Done is reached,
 * Act does nothing until Reset.
 */
#include "game/bot/LobbyBot.h"

#include "game/lobby/CharacterCard.h"
#include "game/lobby/CharacterInfo.h"
#include "game/lobby/LobbyHomeScreen.h"
#include "game/progress/CoinsCountLabel.h"

#include "engine/input/UiDriver.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextLabel.h"

#include <charconv>
#include <optional>

namespace game
{

namespace
{

constexpr int SettleFrames = 30; // a page glides in over a quarter second; wait half
constexpr int RetryFrames = 15;
constexpr int MaxTries = 8;

// Keeps only the digits, so "1,250" reads as 1250. A missing label, a text without digits or a
// number too big for long long gives nothing, and the upgrade step then stops buying.
std::optional<long long> Number(const engine::TextLabel* label)
{
    if (!label)
    {
        return std::nullopt;
    }
    const std::string text = label->PlainText();
    std::string digits;
    for (char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            digits += c;
        }
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc())
    {
        return std::nullopt;
    }
    return value;
}

// The empty path given for a missing menu or tab counts as a failed try in Press, so a menu that
// appears late is still found by a retry.
std::string TabPath(const engine::World& world, size_t page)
{
    const engine::PageView* menu = world.FindFirst<engine::PageView>();
    if (!menu || page >= menu->tabs.size() || !menu->tabs[page])
    {
        return {};
    }
    return menu->tabs[page]->Object().Path();
}

} // namespace

void LobbyBot::Reset()
{
    step_ = Step::OpenHeroes;
    pause_ = SettleFrames;
    tries_ = 0;
    upgrades_ = 0;
    picked_.clear();
}

void LobbyBot::Next(Step next, int pause)
{
    step_ = next;
    pause_ = pause;
    tries_ = 0;
}

void LobbyBot::Press(engine::UiDriver& driver, const std::string& path, Step next)
{
    if (!path.empty() && driver.Click(path))
    {
        Next(next, SettleFrames);
        return;
    }
    // The eighth failure in a row moves on anyway. With 15 frames between tries, that is 7 * 15 =
    // 105 frames after the first failure.
    if (++tries_ >= MaxTries)
    {
        Next(next, 1);
        return;
    }
    pause_ = RetryFrames;
}

void LobbyBot::Act(engine::World& world, engine::UiDriver& driver)
{
    // A pause of N acts on the Nth call from now, so 1 means the very next call.
    if (step_ == Step::Done || --pause_ > 0)
    {
        return;
    }
    switch (step_)
    {
    case Step::OpenHeroes:
        Press(driver, TabPath(world, 1), Step::PickCard);
        break;
    case Step::PickCard:
    {
        const CharacterCard* chosen = nullptr;
        for (const CharacterCard* card : world.FindAll<CharacterCard>())
        {
            const engine::TextLabel* name = card->classNameLabel.Get();
            const engine::SceneObject* mark = card->selectEffect.Get();
            const bool named = name && !wantedHero.empty() && name->PlainText() == wantedHero;
            const bool marked = wantedHero.empty() && mark && mark->ActiveInHierarchy();
            if (named || marked)
            {
                chosen = card;
                break;
            }
            if (!chosen && wantedHero.empty())
            {
                chosen = card;
            }
        }
        if (!chosen)
        {
            // Not on the roster: there is nothing to upgrade or select.
            Next(Step::OpenHome, 1);
            break;
        }
        if (const engine::TextLabel* name = chosen->classNameLabel.Get())
        {
            picked_ = name->PlainText();
        }
        Press(driver, chosen->Object().Path(), Step::Upgrade);
        break;
    }
    case Step::Upgrade:
    {
        const CharacterInfo* details = world.FindFirst<CharacterInfo>();
        const engine::Button* upgrade = details ? details->upgradeButton.Get() : nullptr;
        const CoinsCountLabel* coins = world.FindFirst<CoinsCountLabel>();
        const std::optional<long long> cost = details ? Number(details->upgradeCostText.Get()) : std::nullopt;
        const std::optional<long long> held = coins ? Number(coins->textLabel.Get()) : std::nullopt;
        if (!upgrade || !upgrade->IsInteractable() || !cost || !held || *held < *cost)
        {
            Next(Step::Select, 1);
            break;
        }
        // A purchase comes back to this same step two frames later, where cost and coins are read
        // again, so buying goes on until one of the checks above fails.
        if (driver.Click(upgrade->Object().Path()))
        {
            ++upgrades_;
            Next(Step::Upgrade, 2);
        }
        else
        {
            Next(Step::Select, 1);
        }
        break;
    }
    case Step::Select:
    {
        const CharacterInfo* details = world.FindFirst<CharacterInfo>();
        const engine::SceneObject* select = details ? details->selectButton.Get() : nullptr;
        Press(driver, select ? select->Path() : std::string(), Step::OpenHome);
        break;
    }
    case Step::OpenHome:
        Press(driver, TabPath(world, 0), Step::Play);
        break;
    case Step::Play:
    {
        const LobbyHomeScreen* home = world.FindFirst<LobbyHomeScreen>();
        const engine::SceneObject* play = home ? home->Object().FindChild("PlayButton") : nullptr;
        if (play && driver.Click(play->Path()))
        {
            Next(Step::Done, 0);
        }
        else
        {
            // Play is the way out of the lobby: keep trying.
            pause_ = RetryFrames;
        }
        break;
    }
    case Step::Done:
        break;
    }
}

} // namespace game
