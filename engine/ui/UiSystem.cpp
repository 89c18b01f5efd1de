#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInterfaces.h"

#include <algorithm>
#include <cstring>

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
// One walk makes both lists: an object's controllers go to the apply list before its children's and
// to the fit list after them.
void Plan(const SceneObject& object, UiSystem::LayoutPlan& plan)
{
    const size_t ownFrom = plan.apply.size();
    for (const auto& c : object.Components())
    {
        if (c->IsDestroyed())
        {
            continue;
        }
        if (ILayoutController* layout = ComponentCast<ILayoutController>(*c))
        {
            plan.apply.push_back({c.get(), layout});
            if (const LayoutGroup* group = ComponentCast<LayoutGroup>(*c))
            {
                plan.groups.push_back(group);
            }
            else
            {
                plan.onlyGroups = false;
            }
        }
        else if (const RectTransform* rect = ComponentCast<RectTransform>(*c))
        {
            plan.rects.push_back(rect);
        }
    }
    const size_t ownTo = plan.apply.size();
    for (const Transform* child : object.GetTransform().Children())
    {
        Plan(child->Object(), plan);
    }
    for (size_t i = ownFrom; i < ownTo; ++i)
    {
        plan.fit.push_back(plan.apply[i]);
    }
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

// Whether the walk of the draw list goes into `object`; if so, `state` becomes what its canvas
// groups make it there.
bool Enter(const SceneObject& object, WalkState& state)
{
    if (object.IsDestroyed() || !object.ActiveInHierarchy())
    {
        return false;
    }
    // A disabled nested canvas hides what it holds, as a disabled top-level one does.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled())
    {
        return false;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    {
        if (group->IsActiveAndEnabled())
        {
            state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && group->blocksRaycasts;
        }
    }
    return true;
}

// What `object`'s children start from: one level deeper, inside its clippers.
WalkState Below(const SceneObject& object, float scale, const WalkState& state)
{
    WalkState below = state;
    below.depth = state.depth + 1;
    for (const IClipper* clipper : LiveInterfaces<IClipper>(object))
    {
        const UiRect clip = clipper->ClipRect().Scaled(scale);
        below.clip = below.clipped ? UiRect::Intersect(below.clip, clip) : clip;
        below.clipped = true;
    }
    return below;
}

void CollectItems(SceneObject& object, Canvas& canvas, float scale, WalkState state,
                  std::vector<UiDrawItem>& items)
{
    if (!Enter(object, state))
    {
        return;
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
    const WalkState below = Below(object, scale, state);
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
    if (!Enter(object, state) || !state.blocks)
    {
        // Past a group that blocks no raycasts nothing below blocks them: a group only takes that away.
        return nullptr;
    }
    const WalkState below = Below(object, scale, state);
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

namespace
{

// Stable, and without the scratch buffer std::stable_sort asks the heap for: a handful of canvases,
// nearly always in order already.
void SortBySortOrder(std::vector<Canvas*>& canvases)
{
    for (size_t i = 1; i < canvases.size(); ++i)
    {
        Canvas* const canvas = canvases[i];
        size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortOrder > canvas->sortOrder; --j)
        {
            canvases[j] = canvases[j - 1];
        }
        canvases[j] = canvas;
    }
}

} // namespace

std::vector<Canvas*> UiSystem::TopLevelCanvases(World& world)
{
    // Which canvases are at the top depends on the tree alone; being enabled and the sort order can
    // change any time.
    if (UiSystem* ui = world.GetSystem<UiSystem>())
    {
        std::vector<Canvas*> canvases;
        ui->OrderedCanvases(canvases);
        return canvases;
    }
    std::vector<Canvas*> canvases = FindRootCanvases(world);
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
    SortBySortOrder(canvases);
    return canvases;
}

void UiSystem::OrderedCanvases(std::vector<Canvas*>& into)
{
    into.clear();
    for (Canvas* canvas : RootCanvases())
    {
        if (canvas->IsActiveAndEnabled())
        {
            into.push_back(canvas);
        }
    }
    SortBySortOrder(into);
}

std::shared_ptr<UiSystem::PlanState> UiSystem::PlanFor(const Canvas& canvas)
{
    if (plansVersion_ != world_.TreeVersion())
    {
        plans_.clear();
        plansVersion_ = world_.TreeVersion();
    }
    for (const auto& [planned, state] : plans_)
    {
        if (planned == &canvas)
        {
            return state;
        }
    }
    auto made = std::make_shared<LayoutPlan>();
    Plan(canvas.Object(), *made);
    auto state = std::make_shared<PlanState>();
    state->plan = std::move(made);
    plans_.emplace_back(&canvas, state);
    return state;
}

namespace
{
template <class T> void Append(std::vector<uint32_t>& into, const T& value)
{
    static_assert(sizeof(T) % sizeof(uint32_t) == 0, "whole words");
    const size_t at = into.size();
    into.resize(at + sizeof(T) / sizeof(uint32_t));
    std::memcpy(into.data() + at, &value, sizeof(T));
}
} // namespace

void UiSystem::ReadInputs(const Canvas& canvas, const LayoutPlan& plan, std::vector<uint32_t>& into)
{
    into.clear();
    Append(into, canvas.Size());
    for (const RectTransform* rect : plan.rects)
    {
        Append(into, rect->anchorMin);
        Append(into, rect->anchorMax);
        Append(into, rect->pivot);
        Append(into, rect->sizeDelta);
        Append(into, rect->anchoredPosition);
    }
    for (const LayoutGroup* group : plan.groups)
    {
        Append(into, group->spacing);
        Append(into, group->padding);
        into.push_back(static_cast<uint32_t>(group->childAlignment));
        into.push_back((group->controlChildWidth ? 1u : 0u) | (group->controlChildHeight ? 2u : 0u) |
                       (group->fitContent ? 4u : 0u) | (group->IsActiveAndEnabled() ? 8u : 0u));
    }
}

void UiSystem::LayOut(const Canvas& canvas)
{
    // Held here: a layout may change the tree and so drop the plans.
    const std::shared_ptr<PlanState> state = PlanFor(canvas);
    const LayoutPlan& plan = *state->plan;
    if (!plan.onlyGroups)
    {
        RunPlan(plan);
        return;
    }
    ReadInputs(canvas, plan, inputsBefore_);
    if (state->settled && state->settledOn == inputsBefore_)
    {
        return;
    }
    const uint64_t tree = world_.TreeVersion();
    RunPlan(plan);
    if (world_.TreeVersion() != tree)
    {
        return; // the plan is gone; the next pass makes a new one
    }
    ReadInputs(canvas, plan, inputsAfter_);
    state->settled = inputsAfter_ == inputsBefore_;
    state->settledOn.swap(inputsAfter_);
}

void UiSystem::UpdateLayouts()
{
    // The plans of the canvases are made anew only when the tree changes: walking every UI object
    // for its few layout groups each frame cost more than laying them out.
    if (inPass_)
    {
        // A layout asked for a pass of its own: the outer pass's list is in use.
        std::vector<Canvas*> canvases;
        OrderedCanvases(canvases);
        for (Canvas* canvas : canvases)
        {
            // Held here: a layout may change the tree and so drop the plans.
            const std::shared_ptr<PlanState> state = PlanFor(*canvas);
            RunPlan(*state->plan);
        }
        return;
    }
    struct PassGuard
    {
        bool& flag;
        explicit PassGuard(bool& f) : flag(f) { flag = true; }
        ~PassGuard() { flag = false; }
        PassGuard(const PassGuard&) = delete;
        PassGuard& operator=(const PassGuard&) = delete;
    } guard(inPass_);
    OrderedCanvases(passCanvases_);
    for (Canvas* canvas : passCanvases_)
    {
        LayOut(*canvas);
    }
}

void UiSystem::UpdateLayouts(World& world)
{
    if (UiSystem* ui = world.GetSystem<UiSystem>())
    {
        ui->UpdateLayouts();
        return;
    }
    for (Canvas* canvas : TopLevelCanvases(world))
    {
        LayoutPlan plan;
        Plan(canvas->Object(), plan);
        RunPlan(plan);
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
