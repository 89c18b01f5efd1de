#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

CameraView CameraView::Default(glm::ivec2 viewport)
{
    // Looking down 60 degrees from the south, the way the match is framed.
    const glm::quat rotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return Make(-forward * 30.0f, rotation, CameraLens{}, viewport);
}

CameraView CameraView::Make(glm::vec3 position, glm::quat rotation, const CameraLens& lens,
                            glm::ivec2 viewport)
{
    CameraView v;
    v.viewport_ = glm::max(viewport, glm::ivec2(1));
    v.lens_ = lens;
    v.position_ = position;
    v.forward_ = glm::normalize(rotation * glm::vec3(0, 0, 1));
    v.up_ = glm::normalize(rotation * glm::vec3(0, 1, 0));
    // The object's right is +X; seen from behind the camera that is screen right,
    // and with forward +Z that makes the view left-handed, so build it by hand.
    v.right_ = glm::normalize(rotation * glm::vec3(1, 0, 0));
    glm::mat4 view(1.0f);
    // Rows: screen right, screen up, towards the viewer (-forward) as GL's view space wants.
    view[0][0] = v.right_.x;
    view[1][0] = v.right_.y;
    view[2][0] = v.right_.z;
    view[0][1] = v.up_.x;
    view[1][1] = v.up_.y;
    view[2][1] = v.up_.z;
    view[0][2] = -v.forward_.x;
    view[1][2] = -v.forward_.y;
    view[2][2] = -v.forward_.z;
    view[3][0] = -glm::dot(v.right_, position);
    view[3][1] = -glm::dot(v.up_, position);
    view[3][2] = glm::dot(v.forward_, position);
    v.view_ = view;
    const float aspect = static_cast<float>(v.viewport_.x) / static_cast<float>(v.viewport_.y);
    if (lens.orthographic)
    {
        const float h = lens.orthographicSize;
        const float w = h * aspect;
        // Orthographic views reach behind the camera too: nothing a designer puts
        // slightly "behind" a high camera should vanish.
        v.projection_ = glm::ortho(-w, w, -h, h, -lens.farPlane, lens.farPlane);
    }
    else
    {
        v.projection_ =
            glm::perspective(glm::radians(lens.fieldOfView), aspect, lens.nearPlane, lens.farPlane);
    }
    v.viewProjection_ = v.projection_ * v.view_;
    return v;
}

glm::vec2 CameraView::WorldToScreen(glm::vec3 world, bool* inFront) const
{
    const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    if (inFront)
    {
        *inFront = lens_.orthographic ? true : clip.w > 0.0f;
    }
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport_.x),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(viewport_.y)};
}

float CameraView::PixelsPerUnitAt(glm::vec3 world) const
{
    if (lens_.orthographic)
    {
        return static_cast<float>(viewport_.y) / (2.0f * lens_.orthographicSize);
    }
    const float distance = std::max(glm::dot(world - position_, forward_), lens_.nearPlane);
    const float halfHeight = distance * std::tan(glm::radians(lens_.fieldOfView) / 2);
    return static_cast<float>(viewport_.y) / (2.0f * halfHeight);
}

bool CameraView::ScreenToGround(glm::vec2 pixel, glm::vec3& ground) const
{
    const glm::vec2 ndc(pixel.x / static_cast<float>(viewport_.x) * 2 - 1,
                        1 - pixel.y / static_cast<float>(viewport_.y) * 2);
    const glm::mat4 inverse = glm::inverse(viewProjection_);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    const glm::vec3 dir = b - a;
    if (std::abs(dir.y) < 1e-6f)
    {
        return false;
    }
    const float t = -a.y / dir.y;
    ground = a + dir * t;
    return true;
}

} // namespace engine
