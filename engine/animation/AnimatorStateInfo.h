#pragma once
#include <string>

namespace engine
{

// Where one layer of an animator is: which state, and how far through its clip.
struct AnimatorStateInfo
{
    std::string name;
    // Clip time / clip length. Keeps growing past 1: for a looping clip the
    // whole part counts the loops done (2.25 = a quarter into the third loop);
    // a clip that does not loop reads 1 or more once it has played through.
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of the clip at speed 1
    bool loop = false;
};

} // namespace engine
