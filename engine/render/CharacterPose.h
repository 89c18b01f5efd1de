#pragma once
// How a character stands this frame, worked out from its animator: which
// kind of action the current state is (read from the state's name, since the
// game's state machines name their states plainly: "Melee_Slash",
// "Shoot_Bow", "Death", ...), how far through it the clip is, and the weapon
// the "WeaponType_int" parameter selects (0 bare hands, 11 bow, 12 melee,
// 13 staff). The result is a handful of hand and foot positions and body
// angles in the figure's own frame, the one a capsule of height 2 has: feet
// at y = -1, head top near y = 1, facing +Z. CharacterFigure builds the
// body from them. Pure arithmetic: the pose of every state is testable
// without a renderer.
//
// The base layer (layer 0) carries the whole body: standing, walking, the
// fall, the poses. A later layer in an action state (an attack played over
// the legs) shows instead, the last such layer winning, and the legs keep
// walking under it while the base layer walks; a base layer that is down,
// sitting or posing wins over every attack. A character stands while
// "Speed_f" is below 0.25 (a released stick reads 0.249).
//
// A shot split into two states reads as one motion: a state named for the
// pull ("Reload", "Draw") is the first part of the shot, held fully drawn at
// its end, one named "Release" the loose.
#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine
{

class SceneObject;

enum class CharacterAction
{
    Idle,
    Walk,
    Melee,
    Shoot,
    Cast,
    Hit,
    Dead,
    Sit,
    CrossedArms,
};

enum class CharacterWeapon
{
    None,
    Sword,
    Bow,
    Staff,
};

struct CharacterPoseInput
{
    std::string_view state; // the current state's name on the base layer
    float normalizedTime = 0.0f;
    bool loop = true;
    int weaponType = 0; // "WeaponType_int"
    bool dead = false;  // "Death_b"
    float speed = 0.0f; // "Speed_f"
    // Where the base layer's walk cycle is (0..1) when an action plays over
    // walking legs; negative when the legs are not walking.
    float walkPhase = -1.0f;
};

struct CharacterPose
{
    CharacterAction action = CharacterAction::Idle;
    CharacterWeapon weapon = CharacterWeapon::None;
    float phase = 0.0f; // 0..1 through the current action

    glm::vec3 leftHand{-0.36f, -0.12f, 0.02f};
    glm::vec3 rightHand{0.36f, -0.12f, 0.02f};
    glm::vec3 leftFoot{-0.14f, -1.0f, 0.0f};
    glm::vec3 rightFoot{0.14f, -1.0f, 0.0f};
    float bodyDrop = 0.0f;    // how far hips, torso and head sink (sitting)
    float lean = 0.0f;        // torso pitch, radians, + leans forward
    float twist = 0.0f;       // torso yaw, radians, + turns the right shoulder back
    float lie = 0.0f;         // 0 standing, 1 flat on the back
    glm::vec3 swordTip{0.0f}; // direction of the blade from the right hand (unit)
    float bowDraw = 0.0f;     // 0 slack, 1 fully drawn
    float glow = 0.0f;        // staff tip brightness, 0..1

    static constexpr float kWalkingSpeed = 0.25f;

    static CharacterAction Classify(std::string_view state, CharacterWeapon weapon);
    static CharacterWeapon WeaponOf(int weaponType);
    static CharacterPose Compute(const CharacterPoseInput& input);

    // The pose of an object drawn as a character: one with an Animator. Nothing otherwise.
    static std::optional<CharacterPose> Of(const SceneObject& object);
};

} // namespace engine
