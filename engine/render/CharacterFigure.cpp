#include "engine/render/CharacterFigure.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine
{
namespace
{

const glm::vec4 kSkin{0.96f, 0.80f, 0.66f, 1.0f};
const glm::vec4 kSteel{0.86f, 0.88f, 0.92f, 1.0f};
const glm::vec4 kWood{0.55f, 0.36f, 0.18f, 1.0f};
const glm::vec4 kString{0.95f, 0.95f, 0.9f, 1.0f};
const glm::vec4 kEye{0.08f, 0.08f, 0.1f, 1.0f};
const glm::vec4 kGlow{0.55f, 0.85f, 1.0f, 1.0f};

glm::vec4 Shade(glm::vec4 c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

glm::mat4 Scaled(const glm::mat4& frame, glm::vec3 at, glm::vec3 size)
{
    return glm::scale(glm::translate(frame, at), size);
}

// Builds a basis whose Y runs along `dir`.
glm::mat4 AlongY(glm::vec3 dir)
{
    const glm::vec3 y = glm::normalize(dir);
    const glm::vec3 helper = std::abs(y.y) < 0.95f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    return m;
}

// A thin box of `thickness` from a to b.
glm::mat4 Stick(const glm::mat4& frame, glm::vec3 a, glm::vec3 b, float thickness)
{
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-5f)
    {
        return glm::scale(glm::translate(frame, a), glm::vec3(0.0f));
    }
    return glm::scale(glm::translate(frame, (a + b) * 0.5f) * AlongY(d),
                      glm::vec3(thickness, length, thickness));
}

} // namespace

glm::mat4 CharacterFigure::Limb(const glm::mat4& frame, glm::vec3 a, glm::vec3 b, float thickness)
{
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-5f)
    {
        return Scaled(frame, a, glm::vec3(thickness));
    }
    // The capsule mesh is 2 tall including its round ends; squash it to the limb.
    const float half = std::max(length, thickness) * 0.5f;
    return glm::scale(glm::translate(frame, (a + b) * 0.5f) * AlongY(d),
                      glm::vec3(thickness, half, thickness));
}

void CharacterFigure::Build(const CharacterPose& pose, const glm::mat4& toWorld, glm::vec4 colour,
                            std::vector<FigurePart>& out)
{
    auto add = [&](MeshKind kind, const glm::mat4& model, glm::vec4 c, float unlit = 0.0f)
    {
        c.a *= colour.a;
        out.push_back({kind, MeshInstance{model, c, glm::vec4(unlit, 0, 0, 0)}});
    };

    // Lying down: the whole figure tips over backwards around its heels, and
    // rises by half a body's depth so it lies on the ground, not in it.
    glm::mat4 root = toWorld;
    if (pose.lie > 0.0f)
    {
        root = glm::translate(root, glm::vec3(0, -1.0f + 0.16f * pose.lie, -0.05f * pose.lie));
        root = glm::rotate(root, -glm::half_pi<float>() * pose.lie, glm::vec3(1, 0, 0));
        root = glm::translate(root, glm::vec3(0, 1.0f, 0));
    }

    // Legs and feet, in the root frame (they stay put when the torso leans).
    const glm::vec4 trousers = Shade(colour, 0.5f);
    const float hipY = -0.22f - pose.bodyDrop;
    for (int side = -1; side <= 1; side += 2)
    {
        const glm::vec3 hip(0.13f * static_cast<float>(side), hipY, 0.0f);
        const glm::vec3 foot = side < 0 ? pose.leftFoot : pose.rightFoot;
        add(MeshKind::Capsule, Limb(root, hip, foot + glm::vec3(0, 0.08f, 0), 0.19f), trousers);
        add(MeshKind::Box, Scaled(root, foot + glm::vec3(0, 0.05f, 0.05f), {0.17f, 0.1f, 0.28f}),
            Shade(colour, 0.3f));
    }

    // The torso frame: sinks with the hips, leans forward around them, twists around its spine.
    glm::mat4 torso = glm::translate(root, glm::vec3(0, hipY, 0));
    torso = glm::rotate(torso, pose.twist, glm::vec3(0, -1, 0));
    torso = glm::rotate(torso, pose.lean, glm::vec3(1, 0, 0));
    torso = glm::translate(torso, glm::vec3(0, 0.22f, 0)); // back to the figure's origin height
    add(MeshKind::Capsule, Scaled(torso, {0, 0.12f, 0}, {0.52f, 0.34f, 0.34f}), colour);
    // A belt so the torso does not melt into the legs.
    add(MeshKind::Cylinder, Scaled(torso, {0, -0.16f, 0}, {0.5f, 0.03f, 0.33f}), Shade(colour, 0.35f));

    // Head: skin, a helmet cap in a darker shade, eyes on the front.
    add(MeshKind::Sphere, Scaled(torso, {0, 0.74f, 0}, glm::vec3(0.46f)), kSkin);
    add(MeshKind::Sphere, Scaled(torso, {0, 0.82f, -0.03f}, {0.49f, 0.34f, 0.47f}), Shade(colour, 0.72f));
    for (int side = -1; side <= 1; side += 2)
    {
        add(MeshKind::Sphere,
            Scaled(torso, {0.085f * static_cast<float>(side), 0.75f, 0.205f}, glm::vec3(0.07f)), kEye);
    }

    // Arms: hands are given in the root frame; shoulders move with the torso.
    const glm::mat4 toRoot = glm::inverse(root) * torso;
    for (int side = -1; side <= 1; side += 2)
    {
        const glm::vec3 shoulder =
            glm::vec3(toRoot * glm::vec4(0.3f * static_cast<float>(side), 0.36f, 0.0f, 1.0f));
        glm::vec3 hand = side < 0 ? pose.leftHand : pose.rightHand;
        hand.y -= pose.bodyDrop;
        add(MeshKind::Capsule, Limb(root, shoulder, hand, 0.15f), Shade(colour, 0.85f));
        add(MeshKind::Sphere, Scaled(root, hand, glm::vec3(0.15f)), kSkin);
    }

    const glm::vec3 rightHand = pose.rightHand - glm::vec3(0, pose.bodyDrop, 0);
    const glm::vec3 leftHand = pose.leftHand - glm::vec3(0, pose.bodyDrop, 0);
    switch (pose.weapon)
    {
    case CharacterWeapon::None:
        break;
    case CharacterWeapon::Sword:
    {
        const glm::vec3 dir =
            glm::length(pose.swordTip) > 0.0f ? glm::normalize(pose.swordTip) : glm::vec3(0, 0, 1);
        add(MeshKind::Box, Stick(root, rightHand - dir * 0.08f, rightHand + dir * 0.85f, 0.07f), kSteel);
        // The cross-guard, across the blade.
        const glm::vec3 across = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0.001f)));
        add(MeshKind::Box,
            Stick(root, rightHand + dir * 0.08f - across * 0.14f, rightHand + dir * 0.08f + across * 0.14f,
                  0.06f),
            Shade(kWood, 0.8f));
        break;
    }
    case CharacterWeapon::Bow:
    {
        // An arc of five staves in the plane across the aim, string to the tips or the drawing hand.
        const glm::vec3 aim(0, 0, 1);
        const glm::vec3 up(0, 1, 0);
        const float radius = 0.42f;
        glm::vec3 previous{};
        glm::vec3 tips[2];
        for (int i = 0; i <= 5; ++i)
        {
            const float a = glm::radians(-65.0f + 26.0f * static_cast<float>(i));
            const glm::vec3 point =
                leftHand + up * (std::sin(a) * radius) + aim * ((std::cos(a) - 1.0f) * radius * 0.5f + 0.06f);
            if (i > 0)
            {
                add(MeshKind::Box, Stick(root, previous, point, 0.06f), kWood);
            }
            if (i == 0)
            {
                tips[0] = point;
            }
            tips[1] = point;
            previous = point;
        }
        const glm::vec3 nock = pose.bowDraw > 0.01f ? rightHand : (tips[0] + tips[1]) * 0.5f - aim * 0.02f;
        add(MeshKind::Box, Stick(root, tips[0], nock, 0.02f), kString, 0.5f);
        add(MeshKind::Box, Stick(root, nock, tips[1], 0.02f), kString, 0.5f);
        if (pose.bowDraw > 0.01f || pose.action == CharacterAction::Shoot)
        {
            const glm::vec3 tail = pose.bowDraw > 0.01f ? rightHand : leftHand - aim * 0.3f;
            add(MeshKind::Box, Stick(root, tail, tail + aim * 0.75f, 0.03f), kWood);
            add(MeshKind::Cone,
                Scaled(root, tail + aim * 0.8f, {0.07f, 0.07f, 0.12f}) *
                    glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)),
                kSteel);
        }
        break;
    }
    case CharacterWeapon::Staff:
    {
        // Upright in the right hand, a little ahead; the tip glows while casting.
        const glm::vec3 bottom = rightHand + glm::vec3(0, -0.55f, 0.05f);
        const glm::vec3 top = rightHand + glm::vec3(0, 0.75f, 0.12f);
        add(MeshKind::Cylinder, Limb(root, bottom, top, 0.07f), kWood);
        const float glow = pose.glow;
        add(MeshKind::Sphere, Scaled(root, top + glm::vec3(0, 0.08f, 0), glm::vec3(0.2f + 0.08f * glow)),
            kGlow, 0.5f + 0.5f * glow);
        break;
    }
    }
}

} // namespace engine
