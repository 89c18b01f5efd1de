#pragma once
// The UI's per-world service: the screen size the front end reports, the layout
// pass, the draw order and hit testing, and the picture catalog.
//
// Draw order (DrawList): top-level canvases by sortOrder (ties in scene order),
// world-space canvases included; inside a canvas, depth-first in hierarchy order,
// a parent before its children and later siblings after earlier ones, so later
// means on top. Only active objects with a RectTransform appear. The front end
// walks this list and draws each item's Image / TextLabel / Slider / Joystick from
// the item's rectangle, clip, and alpha.
//
// Hit testing walks the same list backwards over screen-space canvases and stops
// at the first item whose object has an active, enabled IRaycastTarget that says
// yes, whose CanvasGroups block raycasts, and whose rectangle and clip hold the
// point. Alpha plays no part.
//
// The layout pass (UpdateLayouts, also run every LateUpdate) visits the active,
// enabled ILayoutControllers of each canvas: FitToContent children-first, then
// ApplyLayout parents-first. Which controllers a canvas holds, and which
// canvases are at the top, are worked out again only when the tree changes
// (World::TreeVersion); a change a layout itself makes to the tree shows at
// the next pass. A canvas laid out only by rows and columns is not laid out
// again while everything those read (the canvas size, every rectangle below
// it, the groups' own fields and switches) is bit for bit what it was after a
// pass that changed none of it: that pass would change nothing either.
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/PictureCatalog.h"
#include "engine/ui/UiRect.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

class Canvas;
class Component;
class ILayoutController;
class LayoutGroup;
class RectTransform;
class SceneObject;
class World;

struct UiDrawItem
{
    Ref<SceneObject> object;
    Ref<Canvas> canvas; // the top-level canvas it is drawn on
    UiRect rect;        // screen pixels; canvas units on a world-space canvas
    UiRect clip;        // same space; only meaningful when `clipped`
    bool clipped = false;
    float alpha = 1.0f; // product of the CanvasGroups above and on it
    bool blocksRaycasts = true;
    bool worldSpace = false;
    int depth = 0; // levels below its canvas
};

class UiSystem : public WorldSystem
{
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // The size of the screen (window) in pixels; portrait 1080x1920 until the front end says.
    void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
    // A new size from the front end (or a replay of one): set, then laid out at once so the first
    // picture and the next press at that size see the new layout. Nothing happens when it is the same.
    void ResizeScreen(glm::vec2 pixels)
    {
        if (pixels != screenSize_)
        {
            screenSize_ = pixels;
            UpdateLayouts();
        }
    }
    glm::vec2 ScreenSize() const { return screenSize_; }

    void UpdateLayouts();
    static void UpdateLayouts(World& world);

    static std::vector<Canvas*> TopLevelCanvases(World& world);
    std::vector<UiDrawItem> DrawList() const { return DrawList(world_); }
    static std::vector<UiDrawItem> DrawList(World& world);

    // The top-most object that catches the pointer at `screen`, or null.
    SceneObject* HitTest(glm::vec2 screen) const { return HitTest(world_, screen); }
    static SceneObject* HitTest(World& world, glm::vec2 screen);

    // Loaded from <assets>/ui/pictures.json the first time it is asked for.
    PictureCatalog& Pictures();

    void LateUpdate() override { UpdateLayouts(); }

    struct PlannedLayout
    {
        Component* component;
        ILayoutController* layout;
    };
    struct LayoutPlan
    {
        std::vector<PlannedLayout> fit;   // children first
        std::vector<PlannedLayout> apply; // parents first
        // What row and column groups read besides the tree and the canvas
        // size: the rectangles of their objects, of those above them and of
        // their children, and the groups themselves. Plans with other
        // controllers (page views, scroll views keep state of their own) run
        // every pass.
        std::vector<const RectTransform*> rects;
        std::vector<const LayoutGroup*> groups;
        bool onlyGroups = true;
    };

  private:
    // Top-level canvases in scene order, whether enabled or not, for the tree as it is now.
    const std::vector<Canvas*>& RootCanvases();
    static std::vector<Canvas*> FindRootCanvases(const World& world);
    // A canvas's plan and, for plans of groups only, its inputs as the last
    // pass left them, and whether that pass changed none of them.
    struct PlanState
    {
        LayoutPlan plan;
        std::vector<uint32_t> inputs;
        bool settled = false;
    };
    std::shared_ptr<PlanState> PlanFor(const Canvas& canvas);
    void LayOut(const Canvas& canvas);
    static void ReadInputs(const Canvas& canvas, const LayoutPlan& plan, std::vector<uint32_t>& into);
    static bool InputsMatch(const Canvas& canvas, const LayoutPlan& plan, const std::vector<uint32_t>& read);
    // The active, enabled top-level canvases by sortOrder, ties in scene order, into `into`.
    void OrderedCanvases(std::vector<Canvas*>& into);

    World& world_;
    uint64_t rootsVersion_ = 0;
    std::vector<Canvas*> rootCanvases_;
    uint64_t plansVersion_ = 0;
    // A dozen canvases at most: a short list searched in order beats hashing every frame.
    std::vector<std::pair<const Canvas*, std::shared_ptr<PlanState>>> plans_;
    // The canvases of the pass running now, kept between frames so a pass allocates nothing.
    std::vector<Canvas*> passCanvases_;
    bool inPass_ = false;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    std::unique_ptr<PictureCatalog> pictures_;
};

} // namespace engine
