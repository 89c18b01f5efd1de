/*
 * Builds the ready-made skill levels and finds them by name.
 */
#include "game/bot/BotSkill.h"

namespace game
{

BotSkill BotSkill::Novice()
{
    // Fields not set here keep the skilled defaults, such as a noisePeriod of 0.4 s.
    BotSkill skill;
    skill.reactionDelay = 0.25;
    skill.steerNoise = 0.35f; // some 20 degrees
    skill.aimNoise = 1.0f;
    skill.remembers = false;
    skill.choosy = false;
    return skill;
}

std::optional<BotSkill> BotSkill::Named(std::string_view name)
{
    if (name == "skilled")
    {
        return Skilled();
    }
    if (name == "novice")
    {
        return Novice();
    }
    return std::nullopt;
}

} // namespace game
