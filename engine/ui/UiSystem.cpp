#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInterfaces.h"

#include <algorithm>

namespace engine
{

namespace
{

template <class I> std::vector<I*> LiveInterfaces(const SceneObject& object)
{
    std::vector<I*> found;
    for (I* i : object.GetComponents<I>())
    {
        if (dynamic_cast<Component*>(i)->IsActiveAndEnabled())
        {
            found.push_back(i);
        }
    }
    return found;
}

void FitPass(SceneObject& object)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    for (Transform* child : object.GetTransform().Children())
    {
        FitPass(child->Object());
    }
    for (ILayoutController* layout : LiveInterfaces<ILayoutController>(object))
    {
        layout->FitToContent();
    }
}

void ApplyPass(SceneObject& object)
{
    if (!object.ActiveInHierarchy())
    {
        return;
    }
    for (ILayoutController* layout : LiveInterfaces<ILayoutController>(object))
    {
        layout->ApplyLayout();
    }
    for (Transform* child : object.GetTransform().Children())
    {
        ApplyPass(child->Object());
    }
}

struct WalkState
{
    UiRect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool blocks = true;
    int depth = 0;
};

void CollectItems(SceneObject& object, Canvas& canvas, float scale, WalkState state,
                  std::vector<UiDrawItem>& items)
{
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
    {
        return;
    }
    // A disabled nested canvas hides what it holds, as a disabled top-level one does.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled())
    {
        return;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    {
        if (group->IsActiveAndEnabled())
        {
            state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && group->blocksRaycasts;
        }
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>())
    {
        UiDrawItem item;
        item.object = object.Handle();
        item.canvas = Ref<Canvas>(canvas);
        item.rect = rect->CanvasRect().Scaled(scale);
        item.clip = state.clip;
        item.clipped = state.clipped;
        item.alpha = state.alpha;
        item.blocksRaycasts = state.blocks;
        item.worldSpace = canvas.renderMode == CanvasRenderMode::WorldSpace;
        item.depth = state.depth;
        items.push_back(item);
    }
    WalkState below = state;
    below.depth = state.depth + 1;
    for (const IClipper* clipper : LiveInterfaces<IClipper>(object))
    {
        const UiRect clip = clipper->ClipRect().Scaled(scale);
        below.clip = below.clipped ? UiRect::Intersect(below.clip, clip) : clip;
        below.clipped = true;
    }
    for (Transform* child : object.GetTransform().Children())
    {
        CollectItems(child->Object(), canvas, scale, below, items);
    }
}

bool CatchesPointer(const SceneObject& object)
{
    for (const IRaycastTarget* target : LiveInterfaces<IRaycastTarget>(object))
    {
        if (target->IsRaycastTarget())
        {
            return true;
        }
    }
    return false;
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

UiSystem::~UiSystem() = default;

std::vector<Canvas*> UiSystem::TopLevelCanvases(World& world)
{
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindAll<Canvas>())
    {
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot())
        {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void UiSystem::UpdateLayouts(World& world)
{
    for (Canvas* canvas : TopLevelCanvases(world))
    {
        FitPass(canvas->Object());
        ApplyPass(canvas->Object());
    }
}

std::vector<UiDrawItem> UiSystem::DrawList(World& world)
{
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : TopLevelCanvases(world))
    {
        CollectItems(canvas->Object(), *canvas, canvas->ScaleFactor(), WalkState{}, items);
    }
    return items;
}

SceneObject* UiSystem::HitTest(World& world, glm::vec2 screen)
{
    const std::vector<UiDrawItem> items = DrawList(world);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        SceneObject* object = it->object.Get();
        if (!object || it->worldSpace || !it->blocksRaycasts)
        {
            continue;
        }
        if (!it->rect.Contains(screen) || (it->clipped && !it->clip.Contains(screen)))
        {
            continue;
        }
        if (CatchesPointer(*object))
        {
            return object;
        }
    }
    return nullptr;
}

PictureCatalog& UiSystem::Pictures()
{
    if (!pictures_)
    {
        pictures_ = std::make_unique<PictureCatalog>();
        std::string error;
        if (!pictures_->LoadFile(world_.AssetDir() / "ui" / "pictures.json", "ui/pictures.json", error))
        {
            Log::Write(error);
        }
    }
    return *pictures_;
}

} // namespace engine
