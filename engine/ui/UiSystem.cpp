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
// The rectangles a row or column group on `object` reads: its own place, made
// from every rectangle above it up to the top canvas (whose size is read
// apart), and its children's.
void NoteGroupInputs(const SceneObject& object, UiSystem::LayoutPlan& plan)
{
    for (const SceneObject* o = &object; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Object() : nullptr)
    {
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRoot())
        {
            break;
        }
        if (const RectTransform* rect = o->GetComponent<RectTransform>())
        {
            plan.rects.push_back(rect);
        }
    }
    for (const Transform* child : object.GetTransform().Children())
    {
        if (const RectTransform* rect = child->Object().GetComponent<RectTransform>())
        {
            plan.rects.push_back(rect);
        }
    }
}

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
                NoteGroupInputs(object, plan);
            }
            else
            {
                plan.onlyGroups = false;
            }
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
    auto state = std::make_shared<PlanState>();
    Plan(canvas.Object(), state->plan);
    plans_.emplace_back(&canvas, state);
    return state;
}

namespace
{
// The inputs of a plan of groups as words, in one order, to be written once
// after a pass and compared in place before the next (most frames, nothing
// differs and nothing is written).
template <class Visit> void VisitInputs(const Canvas& canvas, const UiSystem::LayoutPlan& plan, Visit&& visit)
{
    visit(canvas.Size());
    for (const RectTransform* rect : plan.rects)
    {
        struct Fields
        {
            glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        };
        visit(Fields{rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta, rect->anchoredPosition});
    }
    for (const LayoutGroup* group : plan.groups)
    {
        struct Fields
        {
            float spacing;
            glm::vec4 padding;
            uint32_t alignment;
            uint32_t flags;
        };
        visit(Fields{group->spacing, group->padding, static_cast<uint32_t>(group->childAlignment),
                     (group->controlChildWidth ? 1u : 0u) | (group->controlChildHeight ? 2u : 0u) |
                         (group->fitContent ? 4u : 0u) | (group->IsActiveAndEnabled() ? 8u : 0u)});
    }
}

size_t InputWords(const UiSystem::LayoutPlan& plan)
{
    return 2 + 10 * plan.rects.size() + 7 * plan.groups.size();
}
} // namespace

void UiSystem::ReadInputs(const Canvas& canvas, const LayoutPlan& plan, std::vector<uint32_t>& into)
{
    into.resize(InputWords(plan));
    uint32_t* at = into.data();
    VisitInputs(canvas, plan,
                [&at](const auto& value)
                {
                    static_assert(sizeof(value) % sizeof(uint32_t) == 0, "whole words, no padding");
                    std::memcpy(at, &value, sizeof(value));
                    at += sizeof(value) / sizeof(uint32_t);
                });
}

bool UiSystem::InputsMatch(const Canvas& canvas, const LayoutPlan& plan, const std::vector<uint32_t>& read)
{
    if (read.size() != InputWords(plan))
    {
        return false;
    }
    const uint32_t* at = read.data();
    bool same = true;
    VisitInputs(canvas, plan,
                [&at, &same](const auto& value)
                {
                    same = same && std::memcmp(at, &value, sizeof(value)) == 0;
                    at += sizeof(value) / sizeof(uint32_t);
                });
    return same;
}

void UiSystem::LayOut(const Canvas& canvas)
{
    // Held here: a layout may change the tree and so drop the plans.
    const std::shared_ptr<PlanState> state = PlanFor(canvas);
    const LayoutPlan& plan = state->plan;
    if (plan.apply.empty())
    {
        return;
    }
    if (!plan.onlyGroups)
    {
        RunPlan(plan);
        return;
    }
    // `inputs` are what the last pass left. A pass that starts from them and
    // changes none of them settles the canvas until one of them changes.
    const bool unchanged = InputsMatch(canvas, plan, state->inputs);
    if (unchanged && state->settled)
    {
        return;
    }
    const uint64_t tree = world_.TreeVersion();
    RunPlan(plan);
    if (world_.TreeVersion() != tree)
    {
        return; // the plan is gone; the next pass makes a new one
    }
    state->settled = unchanged && InputsMatch(canvas, plan, state->inputs);
    if (!state->settled)
    {
        ReadInputs(canvas, plan, state->inputs);
    }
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
            RunPlan(state->plan);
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
