#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInterfaces.h"

#include <algorithm>
#include <unordered_map>

namespace engine
{

namespace
{

template <class I> std::vector<I*> LiveInterfaces(const SceneObject& object)
{
    std::vector<I*> found;
    for (const auto& c : object.Components())
    {
        if (c->IsDestroyed())
        {
            continue;
        }
        if (I* i = ComponentCast<I>(*c); i && c->IsActiveAndEnabled())
        {
            found.push_back(i);
        }
    }
    return found;
}

// The layout pass in the order it runs: FitToContent children-first, ApplyLayout parents-first,
// over every controller below the canvas; whether each is active and enabled is asked when it runs.
void PlanOwn(const SceneObject& object, std::vector<UiSystem::PlannedLayout>& plan)
{
    for (const auto& c : object.Components())
    {
        if (c->IsDestroyed())
        {
            continue;
        }
        if (ILayoutController* layout = ComponentCast<ILayoutController>(*c))
        {
            plan.push_back({c.get(), layout});
        }
    }
}

void PlanFit(const SceneObject& object, std::vector<UiSystem::PlannedLayout>& fit)
{
    for (const Transform* child : object.GetTransform().Children())
    {
        PlanFit(child->Object(), fit);
    }
    PlanOwn(object, fit);
}

void PlanApply(const SceneObject& object, std::vector<UiSystem::PlannedLayout>& apply)
{
    PlanOwn(object, apply);
    for (const Transform* child : object.GetTransform().Children())
    {
        PlanApply(child->Object(), apply);
    }
}

void Plan(const SceneObject& canvas, UiSystem::LayoutPlan& plan)
{
    PlanFit(canvas, plan.fit);
    PlanApply(canvas, plan.apply);
}

void RunPlan(const UiSystem::LayoutPlan& plan)
{
    // Indexing over the plan as it was: a layout that changes the tree (a page view moving to its
    // last page) shows at the next pass, with a new plan.
    for (const UiSystem::PlannedLayout& step : plan.fit)
    {
        if (step.component->IsActiveAndEnabled())
        {
            step.layout->FitToContent();
        }
    }
    for (const UiSystem::PlannedLayout& step : plan.apply)
    {
        if (step.component->IsActiveAndEnabled())
        {
            step.layout->ApplyLayout();
        }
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

// The canvas's part of the draw list walked from its last item to its first (children last to
// first, then the object itself), stopping at the first item that catches the pointer: the hit
// test of a click needs neither the whole list nor the items under the one it finds. What an item
// would hold is worked out as CollectItems works it out.
SceneObject* HitBelow(SceneObject& object, float scale, WalkState state, glm::vec2 screen)
{
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
    {
        return nullptr;
    }
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled())
    {
        return nullptr;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    {
        if (group->IsActiveAndEnabled())
        {
            state.blocks = state.blocks && group->blocksRaycasts;
        }
    }
    if (!state.blocks)
    {
        // Nothing from here down blocks raycasts: a group only ever takes that away.
        return nullptr;
    }
    WalkState below = state;
    for (const IClipper* clipper : LiveInterfaces<IClipper>(object))
    {
        const UiRect clip = clipper->ClipRect().Scaled(scale);
        below.clip = below.clipped ? UiRect::Intersect(below.clip, clip) : clip;
        below.clipped = true;
    }
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if (SceneObject* hit = HitBelow((*it)->Object(), scale, below, screen))
        {
            return hit;
        }
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->CanvasRect().Scaled(scale).Contains(screen) ||
        (state.clipped && !state.clip.Contains(screen)))
    {
        return nullptr;
    }
    return CatchesPointer(object) ? &object : nullptr;
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

UiSystem::~UiSystem() = default;

const std::vector<Canvas*>& UiSystem::RootCanvases()
{
    if (rootsVersion_ != world_.TreeVersion())
    {
        rootCanvases_ = FindRootCanvases(world_);
        rootsVersion_ = world_.TreeVersion();
    }
    return rootCanvases_;
}

std::vector<Canvas*> UiSystem::FindRootCanvases(const World& world)
{
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.FindAll<Canvas>())
    {
        if (canvas->IsRoot())
        {
            roots.push_back(canvas);
        }
    }
    return roots;
}

std::vector<Canvas*> UiSystem::TopLevelCanvases(World& world)
{
    // Which canvases are at the top depends on the tree alone; being enabled and the sort order can
    // change any time.
    UiSystem* ui = world.GetSystem<UiSystem>();
    std::vector<Canvas*> canvases = ui ? ui->RootCanvases() : FindRootCanvases(world);
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::shared_ptr<const UiSystem::LayoutPlan> UiSystem::PlanFor(const Canvas& canvas)
{
    if (plansVersion_ != world_.TreeVersion())
    {
        plans_.clear();
        plansVersion_ = world_.TreeVersion();
    }
    std::shared_ptr<const LayoutPlan>& plan = plans_[&canvas];
    if (!plan)
    {
        auto made = std::make_shared<LayoutPlan>();
        Plan(canvas.Object(), *made);
        plan = std::move(made);
    }
    return plan;
}

void UiSystem::UpdateLayouts(World& world)
{
    // The plans of the canvases are made anew only when the tree changes: walking every UI object
    // for its few layout groups each frame cost more than laying them out.
    UiSystem* ui = world.GetSystem<UiSystem>();
    for (Canvas* canvas : TopLevelCanvases(world))
    {
        if (ui)
        {
            // Held here: a layout may change the tree and so drop the plans.
            const std::shared_ptr<const LayoutPlan> plan = ui->PlanFor(*canvas);
            RunPlan(*plan);
        }
        else
        {
            LayoutPlan plan;
            Plan(canvas->Object(), plan);
            RunPlan(plan);
        }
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
    // The draw list backwards, canvas by canvas from the top one down.
    const std::vector<Canvas*> canvases = TopLevelCanvases(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        Canvas& canvas = **it;
        if (canvas.renderMode == CanvasRenderMode::WorldSpace)
        {
            continue;
        }
        if (SceneObject* hit = HitBelow(canvas.Object(), canvas.ScaleFactor(), WalkState{}, screen))
        {
            return hit;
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
