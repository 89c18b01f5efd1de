#pragma once
// How well the bot plays. The skilled bot (the default) answers what it sees at once, steers true,
// keeps in mind what went off the screen and the lie of the land, and picks the abilities it likes.
// A novice plays as a new player does in the first matches: a quarter second late, a little off in
// where it steers and where it thinks an enemy stands, going only by what is on the screen and the
// springs and traps it has come across, and taking whichever ability the offer shows first.
#include <optional>
#include <string_view>

namespace game
{

struct BotSkill
{
    double reactionDelay = 0.0; // seconds from a look to the stick answering it
    float steerNoise = 0.0f;    // radians: the most the stick is turned off the way it means
    float aimNoise = 0.0f;      // ground units: the most an enemy in a fight is misjudged by, each way
    double noisePeriod = 0.4;   // seconds a wobble of the hand holds before the next one
    bool remembers = true;      // things gone off the screen, and the land before it is seen
    bool choosy = true;         // abilities by taste; otherwise the first one offered

    static BotSkill Skilled() { return {}; }
    static BotSkill Novice();
    // "skilled" or "novice"; nothing for any other name.
    static std::optional<BotSkill> Named(std::string_view name);

    bool Noisy() const { return steerNoise > 0.0f || aimNoise > 0.0f; }
};

} // namespace game
