#pragma once
// The bot in the lobby, one press at a time as a person taps: it opens the heroes tab, picks the
// card of the hero it wants (the selected one, or the first, when it wants none in particular),
// buys every upgrade the button offers while the coins shown cover the cost shown, selects the
// hero, goes back home and presses play. It waits for the menu to settle after each tab change,
// and a press that finds nothing to take it is tried again a little later, then given up, so the
// bot never stalls on a lobby laid out otherwise.
#include <string>

namespace engine
{
class UiDriver;
class World;
} // namespace engine

namespace game
{

class LobbyBot
{
  public:
    // The name on the card of the hero to play; empty: whichever is selected.
    std::string wantedHero;

    // One frame of the bot in the lobby. Call Reset when a new lobby opens.
    void Act(engine::World& world, engine::UiDriver& driver);
    void Reset();

    bool PressedPlay() const { return step_ == Step::Done; }
    int Upgrades() const { return upgrades_; }
    // The name on the card it picked, once it has.
    const std::string& PickedHero() const { return picked_; }

  private:
    enum class Step
    {
        OpenHeroes,
        PickCard,
        Upgrade,
        Select,
        OpenHome,
        Play,
        Done,
    };
    // Presses `path`; on success moves to `next` after a pause; on failure tries again a few
    // times, then moves on all the same.
    void Press(engine::UiDriver& driver, const std::string& path, Step next);
    void Next(Step next, int pause);

    Step step_ = Step::OpenHeroes;
    int pause_ = 30; // frames to wait before the next press
    int tries_ = 0;
    int upgrades_ = 0;
    std::string picked_;
};

} // namespace game
