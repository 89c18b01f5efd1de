#include "engine/render/CharacterPose.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{

// State names are plain ASCII; folding case by hand keeps the locale out of a
// search that runs for every character on screen every frame.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Contains(std::string_view haystack, std::string_view needle)
{
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return FoldCase(a) == FoldCase(b); });
    return it != haystack.end();
}

bool ContainsAny(std::string_view haystack, std::initializer_list<std::string_view> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](std::string_view n) { return Contains(haystack, n); });
}

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0..1 of `t` between `a` and `b`.
float Span(float t, float a, float b)
{
    return std::clamp((t - a) / (b - a), 0.0f, 1.0f);
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t)
{
    return a + (b - a) * t;
}

constexpr float kTau = glm::two_pi<float>();

// Reads a parameter only when the controller does not declare it with another
// kind, so a figure never makes the animator log a kind mismatch every frame.
bool Declares(const Animator& animator, std::string_view name, AnimatorParameterKind kind)
{
    const AnimatorController* controller = animator.Controller();
    if (!controller)
    {
        return true;
    }
    const int index = controller->FindParameter(name);
    return index < 0 || controller->parameters[static_cast<size_t>(index)].kind == kind;
}

} // namespace

CharacterWeapon CharacterPose::WeaponOf(int weaponType)
{
    switch (weaponType)
    {
    case 11:
        return CharacterWeapon::Bow;
    case 12:
        return CharacterWeapon::Sword;
    case 13:
        return CharacterWeapon::Staff;
    default:
        return CharacterWeapon::None;
    }
}

CharacterAction CharacterPose::Classify(std::string_view state, CharacterWeapon weapon)
{
    // Order matters: "Idle_SittingOnGround" is a sitting pose, not an idle one,
    // and "Shoot_Death" would still be a death.
    if (ContainsAny(state, {"death", "dead", "die"}))
    {
        return CharacterAction::Dead;
    }
    if (ContainsAny(state, {"sit"}))
    {
        return CharacterAction::Sit;
    }
    if (ContainsAny(state, {"crossed"}))
    {
        return CharacterAction::CrossedArms;
    }
    if (ContainsAny(state, {"hit", "hurt", "damage"}))
    {
        return CharacterAction::Hit;
    }
    if (ContainsAny(state, {"shoot", "bow", "aim", "reload"}))
    {
        return CharacterAction::Shoot;
    }
    if (ContainsAny(state, {"cast", "spell", "magic", "staff"}))
    {
        return CharacterAction::Cast;
    }
    if (ContainsAny(state, {"melee", "slash", "swing", "stab", "punch", "strike"}))
    {
        return CharacterAction::Melee;
    }
    if (ContainsAny(state, {"attack"}))
    {
        // A plain "Attack" state means whatever the weapon does.
        return weapon == CharacterWeapon::Bow     ? CharacterAction::Shoot
               : weapon == CharacterWeapon::Staff ? CharacterAction::Cast
                                                  : CharacterAction::Melee;
    }
    if (ContainsAny(state, {"walk", "run", "move", "locomotion", "jog"}))
    {
        return CharacterAction::Walk;
    }
    return CharacterAction::Idle;
}

CharacterPose CharacterPose::Compute(const CharacterPoseInput& input)
{
    CharacterPose pose;
    pose.weapon = WeaponOf(input.weaponType);
    pose.action = Classify(input.state, pose.weapon);
    if (input.dead && pose.action != CharacterAction::Dead)
    {
        // Dead without a death state (or before the animator got there): already down.
        pose.action = CharacterAction::Dead;
        pose.phase = 1.0f;
    }
    else
    {
        const float t = std::max(input.normalizedTime, 0.0f);
        pose.phase = input.loop ? t - std::floor(t) : std::min(t, 1.0f);
    }
    if (pose.action == CharacterAction::Idle && input.speed >= kWalkingSpeed)
    {
        pose.action = CharacterAction::Walk;
    }
    if (pose.action == CharacterAction::Shoot)
    {
        // The pull ends just short of the loose, fully drawn; the release is the loose itself.
        if (ContainsAny(input.state, {"release"}))
        {
            pose.phase = 0.75f + 0.25f * pose.phase;
        }
        else if (ContainsAny(input.state, {"reload", "draw"}))
        {
            pose.phase = 0.7f * pose.phase;
        }
    }
    // An attack shows the weapon it needs even if the parameter was never set.
    if (pose.weapon == CharacterWeapon::None)
    {
        if (pose.action == CharacterAction::Melee)
        {
            pose.weapon = CharacterWeapon::Sword;
        }
        else if (pose.action == CharacterAction::Shoot)
        {
            pose.weapon = CharacterWeapon::Bow;
        }
        else if (pose.action == CharacterAction::Cast)
        {
            pose.weapon = CharacterWeapon::Staff;
        }
    }

    const float p = pose.phase;
    const float wave = std::sin(p * kTau);
    switch (pose.action)
    {
    case CharacterAction::Idle:
    {
        // Breathing: the hands rise a little and fall.
        const float bob = 0.015f * wave;
        pose.leftHand.y += bob;
        pose.rightHand.y += bob;
        break;
    }
    case CharacterAction::Walk:
    {
        pose.leftFoot.z = 0.32f * wave;
        pose.rightFoot.z = -0.32f * wave;
        pose.leftFoot.y += 0.12f * std::max(0.0f, std::cos(p * kTau));
        pose.rightFoot.y += 0.12f * std::max(0.0f, -std::cos(p * kTau));
        pose.leftHand.z = -0.25f * wave;
        pose.rightHand.z = 0.25f * wave;
        pose.lean = 0.12f;
        break;
    }
    case CharacterAction::Melee:
    {
        // A diagonal slash that reads from above: wind up high behind the right
        // shoulder, cut across to low in front on the left, then recover.
        const glm::vec3 rest(0.36f, -0.05f, 0.25f);
        const glm::vec3 raised(0.42f, 0.75f, -0.25f);
        const glm::vec3 cut(-0.32f, 0.05f, 0.6f);
        glm::vec3 hand;
        float twist;
        if (p < 0.3f)
        {
            const float k = Smooth(Span(p, 0.0f, 0.3f));
            hand = Mix(rest, raised, k);
            twist = 0.4f * k;
        }
        else if (p < 0.55f)
        {
            const float k = Smooth(Span(p, 0.3f, 0.55f));
            hand = Mix(raised, cut, k);
            twist = 0.4f - 0.8f * k;
        }
        else
        {
            const float k = Smooth(Span(p, 0.55f, 1.0f));
            hand = Mix(cut, rest, k);
            twist = -0.4f * (1.0f - k);
        }
        pose.rightHand = hand;
        pose.twist = twist;
        pose.lean = 0.1f;
        pose.leftHand = {-0.34f, -0.05f, 0.15f};
        pose.leftFoot.z = 0.18f;
        pose.rightFoot.z = -0.12f;
        // The blade continues the line from the shoulder through the hand.
        pose.swordTip = glm::normalize(hand - glm::vec3(0.3f, 0.36f, 0.0f) + glm::vec3(0, 0, 0.25f));
        break;
    }
    case CharacterAction::Shoot:
    {
        // Bow arm straight ahead, string hand pulled back to the cheek, released at 0.75.
        pose.leftHand = {-0.08f, 0.38f, 0.62f};
        const glm::vec3 nocked(-0.04f, 0.38f, 0.52f);
        const glm::vec3 drawn(0.14f, 0.44f, 0.02f);
        const glm::vec3 released(0.3f, 0.3f, -0.05f);
        if (p < 0.75f)
        {
            pose.bowDraw = Smooth(Span(p, 0.05f, 0.7f));
            pose.rightHand = Mix(nocked, drawn, pose.bowDraw);
        }
        else
        {
            // The string snaps forward; the hand flies back, then reaches for the next arrow.
            pose.bowDraw = 0.0f;
            pose.rightHand = Mix(released, nocked, Smooth(Span(p, 0.8f, 1.0f)));
        }
        pose.twist = -0.3f;
        pose.leftFoot.z = 0.15f;
        pose.rightFoot.z = -0.15f;
        break;
    }
    case CharacterAction::Cast:
    {
        // Staff raised high, thrust forward at the moment of the cast.
        const glm::vec3 raised(0.34f, 0.9f, 0.2f);
        const glm::vec3 thrust(0.3f, 0.55f, 0.62f);
        const float k = p < 0.45f ? Smooth(Span(p, 0.2f, 0.45f)) : 1.0f - Smooth(Span(p, 0.6f, 1.0f));
        pose.rightHand = Mix(raised, thrust, k);
        pose.leftHand = Mix(glm::vec3(-0.34f, 0.1f, 0.3f), glm::vec3(-0.3f, 0.35f, 0.5f), k);
        pose.glow = 0.3f + 0.7f * k;
        pose.lean = 0.15f * k;
        break;
    }
    case CharacterAction::Hit:
    {
        const float k = std::sin(std::min(p, 1.0f) * glm::pi<float>());
        pose.lean = -0.35f * k;
        pose.leftHand = Mix(pose.leftHand, glm::vec3(-0.45f, 0.2f, 0.2f), k);
        pose.rightHand = Mix(pose.rightHand, glm::vec3(0.45f, 0.2f, 0.2f), k);
        break;
    }
    case CharacterAction::Dead:
    {
        // Falls over backwards during the first two thirds of the clip, then lies still.
        pose.lie = input.dead && p >= 1.0f ? 1.0f : Smooth(Span(p, 0.0f, 0.66f));
        pose.leftHand = {-0.48f, 0.1f, 0.05f};
        pose.rightHand = {0.48f, 0.1f, 0.05f};
        pose.leftFoot.x = -0.2f;
        pose.rightFoot.x = 0.2f;
        break;
    }
    case CharacterAction::Sit:
    {
        pose.bodyDrop = 0.62f;
        pose.leftFoot = {-0.16f, -0.95f, 0.6f};
        pose.rightFoot = {0.16f, -0.95f, 0.6f};
        pose.leftHand = {-0.34f, -0.85f, -0.25f};
        pose.rightHand = {0.34f, -0.85f, -0.25f};
        pose.lean = -0.15f;
        break;
    }
    case CharacterAction::CrossedArms:
    {
        const float bob = 0.01f * wave;
        pose.leftHand = {0.16f, 0.14f + bob, 0.24f};
        pose.rightHand = {-0.16f, 0.1f + bob, 0.26f};
        break;
    }
    }
    const bool attacking = pose.action == CharacterAction::Melee || pose.action == CharacterAction::Shoot ||
                           pose.action == CharacterAction::Cast;
    if (attacking && input.walkPhase >= 0.0f)
    {
        // Legs of the walk cycle under the attacking arms.
        const float w = input.walkPhase - std::floor(input.walkPhase);
        const float stride = std::sin(w * kTau);
        pose.leftFoot.z = 0.32f * stride;
        pose.rightFoot.z = -0.32f * stride;
        pose.leftFoot.y = -1.0f + 0.12f * std::max(0.0f, std::cos(w * kTau));
        pose.rightFoot.y = -1.0f + 0.12f * std::max(0.0f, -std::cos(w * kTau));
    }
    if (pose.weapon == CharacterWeapon::Sword && pose.action != CharacterAction::Melee)
    {
        pose.swordTip = glm::normalize(glm::vec3(0.1f, -0.35f, 1.0f)); // held low, pointing ahead
    }
    return pose;
}

std::optional<CharacterPose> CharacterPose::Of(const SceneObject& object)
{
    const Animator* animator = object.GetComponent<Animator>();
    if (!animator || animator->IsDestroyed())
    {
        return std::nullopt;
    }
    const AnimatorStateInfo base = animator->CurrentState(0);
    CharacterPoseInput input;
    input.state = base.name;
    input.normalizedTime = base.normalizedTime;
    input.loop = base.loop;
    if (Declares(*animator, "WeaponType_int", AnimatorParameterKind::Int))
    {
        input.weaponType = animator->GetInt("WeaponType_int");
    }
    const CharacterWeapon weapon = WeaponOf(input.weaponType);
    const CharacterAction baseAction = Classify(base.name, weapon);
    const bool wholeBody = baseAction == CharacterAction::Dead || baseAction == CharacterAction::Sit ||
                           baseAction == CharacterAction::CrossedArms;
    AnimatorStateInfo over; // outlives the loop: input.state views its name
    for (int layer = animator->LayerCount() - 1; layer >= 1 && !wholeBody; --layer)
    {
        over = animator->CurrentState(layer);
        const CharacterAction action = Classify(over.name, weapon);
        if (action == CharacterAction::Idle || action == CharacterAction::Walk)
        {
            continue;
        }
        if (baseAction == CharacterAction::Walk)
        {
            input.walkPhase = std::max(base.normalizedTime, 0.0f);
        }
        input.state = over.name;
        input.normalizedTime = over.normalizedTime;
        input.loop = over.loop;
        break;
    }
    if (Declares(*animator, "Death_b", AnimatorParameterKind::Bool))
    {
        input.dead = animator->GetBool("Death_b");
    }
    if (Declares(*animator, "Speed_f", AnimatorParameterKind::Float))
    {
        input.speed = animator->GetFloat("Speed_f");
    }
    return Compute(input);
}

} // namespace engine
