#pragma once
// A view into the world from its object's transform (looking along +Z).
//
// A camera draws the objects on the layers of its culling mask. With no
// target picture it draws to the screen; the renderer shows the main camera:
// the first active, enabled screen camera flagged "main", or failing that
// the first active, enabled screen camera in scene order. With a target
// picture (a "renderTarget" entry of the picture catalog, which gives its
// size) it draws into that picture instead, on a clear background, and any
// UI image showing the picture shows what it sees: a posed hero inside a
// popup is a camera looking only at the hero's layer, while the main camera
// leaves that layer out. The ground belongs to layer 0, so a camera whose
// mask leaves out layer 0 draws no ground. Without a renderer all of this is
// only data: the picture is a name and a size.
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace engine
{

class World;

class Camera : public Component
{
  public:
    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view's height in world units
    float fieldOfView = 60.0f;     // vertical, degrees, when not orthographic
    bool main = false;
    LayerMask cullingMask = LayerMask::Everything();
    std::string targetPicture; // a picture id; empty: the screen

    bool Draws(const SceneObject& object) const { return cullingMask.Contains(object.Layer()); }
    bool DrawsToScreen() const { return targetPicture.empty(); }

    static Camera* Main(const World& world);
    // Active, enabled cameras with a target picture, in scene order.
    static std::vector<Camera*> PictureCameras(const World& world);
};

} // namespace engine
