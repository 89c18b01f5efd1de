#pragma once
// Where the scene is seen from this frame: the main camera's world position,
// rotation and lens turned into matrices, plus the projections the UI pass
// needs (world-space canvases, floating numbers). Cameras look along their
// forward axis (+Z) with +Y up, as every other object's axes are read.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{

struct CameraLens
{
    bool orthographic = true;
    float orthographicSize = 8.0f; // half the view's height, world units
    float fieldOfView = 40.0f;     // vertical, degrees (perspective only)
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
};

class CameraView
{
  public:
    // The view of a world without a camera: high above the origin, looking down and ahead.
    static CameraView Default(glm::ivec2 viewport);
    static CameraView Make(glm::vec3 position, glm::quat rotation, const CameraLens& lens,
                           glm::ivec2 viewport);

    const glm::mat4& View() const { return view_; }
    const glm::mat4& Projection() const { return projection_; }
    const glm::mat4& ViewProjection() const { return viewProjection_; }
    glm::vec3 Position() const { return position_; }
    glm::vec3 Forward() const { return forward_; }
    glm::vec3 Up() const { return up_; }
    glm::vec3 Right() const { return right_; }
    glm::ivec2 Viewport() const { return viewport_; }
    const CameraLens& Lens() const { return lens_; }

    // Pixels from the top-left (x right, y down) and whether the point is in front of the camera.
    glm::vec2 WorldToScreen(glm::vec3 world, bool* inFront = nullptr) const;
    // Screen pixels one world unit spans at `world`, across the view.
    float PixelsPerUnitAt(glm::vec3 world) const;
    // Where a screen pixel's ray meets the ground plane (y = 0); false when it runs parallel.
    bool ScreenToGround(glm::vec2 pixel, glm::vec3& ground) const;

  private:
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 position_{0.0f};
    glm::vec3 forward_{0, 0, 1};
    glm::vec3 up_{0, 1, 0};
    glm::vec3 right_{1, 0, 0};
    glm::ivec2 viewport_{1};
    CameraLens lens_;
};

} // namespace engine
