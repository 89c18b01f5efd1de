/*
 * Builds the bot's view of a match from the scene's objects, bars, labels and buttons. Look is the
 * way in: once the rescan period has passed it has Rescan find the things worth watching and keep
 * references to them, and on each call it reads their present positions and values through those
 * references. The layout of blocks, springs and hazards is held in land_ and copied into each
 * view. The screen is worked out before anything is tested against it, and the hero before the
 * enemies, so that the hero's own bar can be left out.
 */
#include "game/bot/BotEyes.h"

#include "game/combat/CircleRender.h"
#include "game/combat/DamageArea.h"
#include "game/combat/Trap.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/HealthBar.h"
#include "game/match/GameKey.h"
#include "game/match/HealingItem.h"
#include "game/match/HealingSpot.h"
#include "game/match/KeyCountLabel.h"
#include "game/match/StarBadge.h"
#include "game/match/TutorialStep.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/MeshRenderer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace game
{

namespace
{

// The view is flat: the world's x and z become x and y, and height is dropped.
glm::vec2 Ground(const glm::vec3& at)
{
    return {at.x, at.z};
}

// Only a mesh on the object itself counts; one without a mesh is taken as not drawn.
bool Drawn(const engine::SceneObject& object)
{
    const engine::MeshRenderer* mesh = object.GetComponent<engine::MeshRenderer>();
    return mesh && mesh->Visible();
}

// The first whole number in a label ("3", "2/3"), and where it ends.
bool ReadNumber(const std::string& text, size_t& from, int& out)
{
    // Anything that is not a digit is skipped, a minus sign too, so "-3" reads as 3.
    while (from < text.size() && (text[from] < '0' || text[from] > '9'))
    {
        ++from;
    }
    if (from >= text.size())
    {
        return false;
    }
    // With "2/3" the first call gives 2 and leaves from at the slash, so a second call goes on to
    // 3. A number too large for an int returns false and leaves out untouched.
    auto [end, ec] = std::from_chars(text.data() + from, text.data() + text.size(), out);
    from = static_cast<size_t>(end - text.data());
    return ec == std::errc();
}

// Zero when the object has no sphere collider, which leaves a point on the ground.
float SphereRadius(const engine::SceneObject& object)
{
    const engine::SphereCollider* sphere = object.GetComponent<engine::SphereCollider>();
    return sphere ? sphere->WorldRadius() : 0.0f;
}

// A trap plate or a fire pit, drawn flat on the ground, as against an arrow or a spell in flight
// (which hurt the same way). A plate that flashed out after a hit is still remembered.
bool LaidOnTheGround(const engine::SceneObject& object)
{
    for (const engine::MeshRenderer* mesh : object.GetComponentsInChildren<engine::MeshRenderer>())
    {
        if (mesh->shape == engine::MeshShape::Plane || mesh->shape == engine::MeshShape::Disc)
        {
            return true;
        }
    }
    return false;
}

// The bar a character carries over its head, as the fraction it shows.
float BarFraction(const HealthBar& bar)
{
    // A bar without a slider reads as empty, and Look leaves out an enemy whose bar is empty.
    const engine::Slider* slider = bar.slider.Get();
    return slider ? slider->NormalizedValue() : 0.0f;
}

// Null for a bar that has no parent.
engine::SceneObject* CharacterOf(const HealthBar& bar)
{
    // The bar sits on the character's "Hud" child; the character is its parent.
    engine::Transform* parent = bar.GetTransform().Parent();
    return parent ? &parent->Object() : nullptr;
}

// A part found earlier that a fresh search would find again: still there, on an active object.
template <class T> T* StillShown(const engine::Ref<T>& ref)
{
    // Null also for a part that still exists but is switched off, which sends the callers to
    // search again.
    T* part = ref.Get();
    return part && part->Object().ActiveInHierarchy() ? part : nullptr;
}

// A block that stops a runner: drawn over a solid collider of its own or of its parent, and not
// something that walks about.
bool Solid(const engine::SceneObject& object)
{
    const engine::Transform* parent = object.GetTransform().Parent();
    const engine::SceneObject* parentObject = parent ? &parent->Object() : nullptr;
    // The mesh may be a child of the object that holds the collider, so both are tried. Triggers
    // do not count, as they let things pass through.
    for (const engine::SceneObject* holder : {&object, parentObject})
    {
        if (!holder || holder->GetComponent<engine::RigidBody>())
        {
            continue;
        }
        const engine::BoxCollider* box = holder->GetComponent<engine::BoxCollider>();
        if (box && !box->isTrigger)
        {
            return true;
        }
    }
    return false;
}

void LookAtObstacles(const engine::World& world, BotView& view)
{
    for (const engine::MeshRenderer* mesh : world.FindAll<engine::MeshRenderer>())
    {
        if (mesh->shape != engine::MeshShape::Box || !mesh->Visible() || !Solid(mesh->Object()))
        {
            continue;
        }
        // A unit box stretched by its transform: its axes give its size and turn.
        const glm::mat4 toWorld = mesh->GetTransform().LocalToWorld();
        // The first three columns are the block's axes in the world, each as long as the block is
        // on that side, and the fourth is its centre. A block scaled 4 by 2 by 1 has lengths 4, 2
        // and 1, and so a half size of 2 by 0.5 on the ground.
        const glm::vec3 across = glm::vec3(toWorld[0]);
        const glm::vec3 up = glm::vec3(toWorld[1]);
        const glm::vec3 along = glm::vec3(toWorld[2]);
        const glm::vec3 centre = glm::vec3(toWorld[3]);
        // The block is taken as upright. With height 2 and its centre at 1 its bottom is at 0 and
        // it is kept; with the centre at 1.5 the bottom is at 0.5, above the 0.3 limit, and it is
        // left out.
        const float height = glm::length(up);
        // Only blocks that stand on the ground and are tall enough to stop a runner.
        if (height < 0.5f || centre.y - height / 2.0f > 0.3f)
        {
            continue;
        }
        BotView::Obstacle block;
        block.centre = Ground(centre);
        block.halfSize = {glm::length(across) / 2.0f, glm::length(along) / 2.0f};
        // In radians, from the world's x towards z: 0 for a block that is not turned, a quarter
        // turn when its first axis points along z.
        block.angle = std::atan2(across.z, across.x);
        view.obstacles.push_back(block);
    }
}

// Works out which part of the ground an orthographic camera shows. For any other camera, or none,
// the screen keeps its defaults and is not marked as known.
BotView::Screen LookAtScreen(const engine::World& world, const engine::Camera* camera)
{
    BotView::Screen screen;
    if (!camera || !camera->orthographic)
    {
        return screen;
    }
    const engine::Transform& eye = camera->GetTransform();
    const glm::vec3 forward = eye.Forward();
    // The slope is a divisor below, so a level view, which would meet the ground nowhere or very
    // far off, has to leave here.
    if (forward.y > -1e-3f)
    {
        return screen; // not looking down at the ground
    }
    const glm::vec3 at = eye.Position();
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    const engine::UiSystem* ui = world.GetSystem<engine::UiSystem>();
    // Only the ratio of these is used, so without a UI system a portrait screen of 9 to 16 is
    // assumed.
    const glm::vec2 pixels = ui ? ui->ScreenSize() : glm::vec2(1080.0f, 1920.0f);
    screen.known = true;
    // Follows the view's middle line down to height 0. From height 10 with forward.y at -0.5 that
    // is 20 units along the line.
    screen.origin = Ground(at + forward * (-at.y / forward.y));
    // The two directions keep the length they have when laid flat, so up gets shorter as the
    // camera tilts: at 45 degrees it is about 0.71 long.
    screen.right = {right.x, right.z};
    screen.up = {up.x, up.z};
    screen.halfHeight = camera->orthographicSize;
    // A size of 5 on 1080 by 1920 gives a half width of 2.8125. The max keeps a screen of no
    // height from dividing by zero.
    screen.halfWidth = camera->orthographicSize * pixels.x / std::max(pixels.y, 1.0f);
    return screen;
}

} // namespace

namespace
{
// One bit for each kind, so a component that is of several kinds carries them together in one
// number.
enum Kind : unsigned
{
    BadgeKind = 1u << 0,
    KeyKind = 1u << 1,
    PotionKind = 1u << 2,
    BarKind = 1u << 3,
    TutorialKind = 1u << 4,
    FollowKind = 1u << 5,
    KeyLabelKind = 1u << 6,
    OfferKind = 1u << 7,
};

// The cast also accepts types derived from T.
template <class T> unsigned KindIf(const engine::Component& component, Kind kind)
{
    return dynamic_cast<const T*>(&component) ? kind : 0u;
}
} // namespace

// The casts are made once for each concrete type and remembered, with 0 for types of no interest,
// so a later scan needs just a lookup. If one type had two type_info objects it would merely get
// two entries.
unsigned BotEyes::KindsOf(const engine::Component& component)
{
    auto [known, added] = kinds_.try_emplace(&typeid(component), 0u);
    if (added)
    {
        known->second = KindIf<StarBadge>(component, BadgeKind) | KindIf<GameKey>(component, KeyKind) |
                        KindIf<HealingItem>(component, PotionKind) | KindIf<HealthBar>(component, BarKind) |
                        KindIf<TutorialStep>(component, TutorialKind) |
                        KindIf<engine::FollowCamera>(component, FollowKind) |
                        KindIf<KeyCountLabel>(component, KeyLabelKind) |
                        KindIf<AbilityChoosePanel>(component, OfferKind);
    }
    return known->second;
}

void BotEyes::Rescan(const engine::World& world)
{
    // One walk for every kind watched, depth-first in scene order as the world's lookups give them,
    // instead of a lookup (and so a walk of a changed tree) for each.
    std::vector<CloseButton> tutorial = std::move(tutorial_);
    badges_.clear();
    keys_.clear();
    potions_.clear();
    bars_.clear();
    tutorial_.clear();
    // Plain pointers serve during this scan alone; what is kept between scans goes into
    // references.
    engine::FollowCamera* follow = nullptr;
    KeyCountLabel* keyLabel = nullptr;
    AbilityChoosePanel* offer = nullptr;
    // The match's own scene; what is kept across loads (the loading screen, the progress store)
    // holds nothing the bot watches.
    const engine::Scene* scene = world.ActiveScene();
    // A stack whose last entry is visited next, so the roots go in backwards. With roots A and B,
    // A is taken first and its children land above B, so the whole of A comes before B.
    std::vector<engine::SceneObject*> open;
    if (scene)
    {
        open.assign(scene->Roots().rbegin(), scene->Roots().rend());
    }
    while (!open.empty())
    {
        engine::SceneObject& object = *open.back();
        open.pop_back();
        // Below an inactive object nothing is shown.
        if (object.IsDestroyed() || !object.ActiveInHierarchy())
        {
            continue;
        }
        for (const std::unique_ptr<engine::Component>& part : object.Components())
        {
            // A destroyed component may still be in the list and is passed over.
            const unsigned kinds = part->IsDestroyed() ? 0u : KindsOf(*part);
            if (kinds == 0u)
            {
                continue;
            }
            engine::Component* c = part.get();
            if (kinds & BadgeKind)
            {
                badges_.emplace_back(*dynamic_cast<StarBadge*>(c));
            }
            if (kinds & KeyKind)
            {
                keys_.emplace_back(*dynamic_cast<GameKey*>(c));
            }
            if (kinds & PotionKind)
            {
                potions_.emplace_back(*dynamic_cast<HealingItem*>(c));
            }
            if (kinds & BarKind)
            {
                bars_.emplace_back(*dynamic_cast<HealthBar*>(c));
            }
            if (kinds & TutorialKind)
            {
                tutorial_.push_back({engine::Ref<TutorialStep>(*dynamic_cast<TutorialStep*>(c)), {}, {}});
            }
            // The first one in scene order wins, here and for the two kinds below.
            if ((kinds & FollowKind) && !follow)
            {
                follow = dynamic_cast<engine::FollowCamera*>(c);
            }
            if ((kinds & KeyLabelKind) && !keyLabel)
            {
                keyLabel = dynamic_cast<KeyCountLabel*>(c);
            }
            if ((kinds & OfferKind) && !offer)
            {
                offer = dynamic_cast<AbilityChoosePanel*>(c);
            }
        }
        const std::vector<engine::Transform*>& children = object.GetTransform().Children();
        // Backwards for the same reason as the roots: the first child has to end up on top.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            open.push_back(&(*child)->Object());
        }
    }
    // A close button's path is taken once, not at every look.
    for (CloseButton& step : tutorial_)
    {
        // A step seen in the last scan takes its button and path with it; steps that were not
        // found again go away with the old list.
        for (CloseButton& known : tutorial)
        {
            if (known.step == step.step)
            {
                step = std::move(known);
                break;
            }
        }
    }
    // Chests are found by their tag, not by a component type, so the walk above does not collect
    // them. One without a label is kept too, as Look searches for a label again.
    chests_.clear();
    for (engine::SceneObject* chest : world.FindActiveWithTag("Chest"))
    {
        engine::TextLabel* label = chest->GetComponentInChildren<engine::TextLabel>();
        chests_.push_back({chest->Handle(), label ? engine::Ref<engine::TextLabel>(*label)
                                                  : engine::Ref<engine::TextLabel>()});
    }
    // The camera is replaced whenever the scan found one, while the key label and the offer panel
    // are kept as long as their references hold.
    if (follow)
    {
        follow_ = engine::Ref<engine::FollowCamera>(*follow);
    }
    if (!keyLabel_ && keyLabel)
    {
        keyLabel_ = engine::Ref<KeyCountLabel>(*keyLabel);
    }
    if (!offer_ && offer)
    {
        offer_ = engine::Ref<AbilityChoosePanel>(*offer);
    }
    if (const AbilityChoosePanel* panel = offer_.Get())
    {
        // Paths are taken at each scan and copied by LookAtUi. A missing button gives an empty
        // path, so each index still matches the ability name of the same index.
        const engine::Button* buttons[2] = {panel->abiltity1Button.Get(), panel->abiltity2Button.Get()};
        for (int i = 0; i < 2; ++i)
        {
            offerPaths_[i] = buttons[i] ? buttons[i]->Object().Path() : std::string();
        }
    }
    if (engine::Camera* camera = engine::Camera::Main(world))
    {
        camera_ = engine::Ref<engine::Camera>(*camera);
    }
    // Taken until a scan finds blocks, then kept as it is: later scans do not look for new blocks,
    // springs or hazards. The reset before it stops springs and hazards from piling up when
    // earlier scans found no blocks.
    if (land_.obstacles.empty())
    {
        land_ = BotView();
        LookAtObstacles(world, land_);
        for (const HealingSpot* spring : world.FindAll<HealingSpot>())
        {
            land_.springs.push_back(
                {Ground(spring->GetTransform().Position()), SphereRadius(spring->Object())});
        }
        for (const Trap* trap : world.FindAll<Trap>())
        {
            // Things in flight are left out, since this list is kept and would mark a place they
            // have long left.
            if (LaidOnTheGround(trap->Object()))
            {
                land_.hazards.push_back(
                    {Ground(trap->GetTransform().Position()), SphereRadius(trap->Object())});
            }
        }
        for (const DamageArea* pit : world.FindAll<DamageArea>())
        {
            if (LaidOnTheGround(pit->Object()))
            {
                land_.hazards.push_back(
                    {Ground(pit->GetTransform().Position()), SphereRadius(pit->Object())});
            }
        }
    }
}

// One look at the world. Things found at the last scan are read afresh, but a pickup that appears
// between scans is not seen until the next one.
BotView BotEyes::Look(const engine::World& world)
{
    BotView view;
    view.time = world.Time().Now();
    // The flag makes the first look scan whatever the clock says; after that the world's own time
    // decides.
    if (!scanned_ || view.time - scannedAt_ >= rescanPeriod)
    {
        Rescan(world);
        scanned_ = true;
        scannedAt_ = view.time;
    }
    // This must come before the tests below, because seen asks view.screen.
    view.screen = LookAtScreen(world, camera_.Get());
    view.obstacles = land_.obstacles;
    view.hazards = land_.hazards;
    view.springs = land_.springs;
    // Half a unit of slack: a thing half on the screen is seen.
    const auto seen = [&view](const engine::SceneObject& thing)
    { return view.screen.Shows(Ground(thing.GetTransform().Position()), 0.5f); };
    const auto drawnAndSeen = [&](const auto& things, std::vector<glm::vec2>& into)
    {
        for (const auto& ref : things)
        {
            const auto* thing = ref.Get();
            // A reference can become empty, or its object hidden or off the screen, after the
            // scan, so these are asked at each look.
            if (thing && Drawn(thing->Object()) && seen(thing->Object()))
            {
                into.push_back(Ground(thing->GetTransform().Position()));
            }
        }
    };

    // Stays null when no hero is found, and then no bar is taken for the hero's.
    const engine::SceneObject* heroRoot = nullptr;
    LookAtHero(view, heroRoot);
    drawnAndSeen(badges_, view.badges);
    drawnAndSeen(keys_, view.keyPickups);
    drawnAndSeen(potions_, view.potions);
    for (const engine::Ref<HealthBar>& ref : bars_)
    {
        const HealthBar* bar = ref.Get();
        const engine::SceneObject* character = bar ? CharacterOf(*bar) : nullptr;
        // The bars include the hero's own, which is told apart by the character it belongs to. The
        // character has to be on the screen, not the bar.
        if (!character || character == heroRoot || !bar->Object().ActiveInHierarchy() || !seen(*character))
        {
            continue;
        }
        const float health = BarFraction(*bar);
        // An empty bar, or one without a slider, is not an enemy to reckon with.
        if (health > 0.0f)
        {
            view.enemies.push_back({Ground(character->GetTransform().Position()), health});
        }
    }
    for (Chest& watched : chests_)
    {
        // A locked chest shows "held/asked" over it; opening it takes the label away.
        const engine::SceneObject* chest = watched.chest.Get();
        const engine::TextLabel* label = chest ? StillShown(watched.label) : nullptr;
        // The label may be new or replaced since the scan, so an active chest without a shown one
        // is searched again and the find is kept for the next look.
        if (chest && !label && chest->ActiveInHierarchy())
        {
            if (engine::TextLabel* found = chest->GetComponentInChildren<engine::TextLabel>())
            {
                watched.label = engine::Ref<engine::TextLabel>(*found);
                label = found;
            }
        }
        // A label is only ever set for a chest that exists, so chest is not null once this test
        // has passed the label.
        if (!label || !seen(*chest))
        {
            continue;
        }
        BotView::Chest shown;
        shown.at = Ground(chest->GetTransform().Position());
        const std::string text = label->PlainText();
        size_t from = 0;
        // The second call goes on where the first stopped: "2/3" gives 2 held and 3 asked. A label
        // with fewer than two numbers adds no chest.
        if (ReadNumber(text, from, shown.held) && ReadNumber(text, from, shown.asked))
        {
            view.chests.push_back(shown);
        }
    }
    LookAtUi(view);
    return view;
}

// Finds the hero through the camera that follows it and hands its root object back, so Look can
// leave out its bar. Without a camera or a target the view's hero fields stay at their defaults.
void BotEyes::LookAtHero(BotView& view, const engine::SceneObject*& heroRoot)
{
    const engine::FollowCamera* camera = follow_.Get();
    engine::Transform* followed = camera ? camera->target.Get() : nullptr;
    if (!followed)
    {
        return;
    }
    // The camera follows the hero's model; the hero is the object the model belongs to.
    engine::Transform* root = followed->Parent() ? followed->Parent() : followed;
    heroRoot = &root->Object();
    view.hasHero = true;
    view.hero = Ground(root->Position());
    // A new target means another hero. The old bar and ring may still be shown on the old one, so
    // they are forgotten, not just tested.
    if (heroFollowed_.Get() != followed)
    {
        heroFollowed_ = engine::Ref<engine::Transform>(*followed);
        heroBar_.Reset();
        heroRing_.Reset();
    }
    const HealthBar* bar = StillShown(heroBar_);
    if (!bar)
    {
        if (HealthBar* found = root->Object().GetComponentInChildren<HealthBar>())
        {
            heroBar_ = engine::Ref<HealthBar>(*found);
            bar = found;
        }
    }
    if (bar)
    {
        // Without a bar the health keeps the view's default and is not set to zero.
        view.heroHealth = BarFraction(*bar);
    }
    // The ring is searched for again while none is shown, in the same way as the bar.
    const CircleRender* ring = StillShown(heroRing_);
    if (!ring)
    {
        if (CircleRender* found = root->Object().GetComponentInChildren<CircleRender>())
        {
            heroRing_ = engine::Ref<CircleRender>(*found);
            ring = found;
        }
    }
    if (ring)
    {
        // The radius as the ring is drawn, not a number from the hero's data.
        view.attackRadius = ring->DrawnRadius();
    }
}

// Reads the key count, the ability offer and the tutorial's close buttons. What cannot be found or
// read is left as the view began.
void BotEyes::LookAtUi(BotView& view)
{
    if (const KeyCountLabel* keys = keyLabel_.Get())
    {
        if (const engine::TextLabel* label = keys->textLabel.Get())
        {
            size_t from = 0;
            int count = 0;
            if (ReadNumber(label->PlainText(), from, count))
            {
                view.keys = count;
            }
        }
    }
    if (const AbilityChoosePanel* panel = offer_.Get())
    {
        // The names and buttons are filled in whatever the alpha is, so a reader has to look at
        // offerAlpha to know whether the panel can be seen.
        view.offerAlpha = engine::CanvasGroup::AlphaAt(panel->Object());
        const engine::TextLabel* names[2] = {panel->ability1Name.Get(), panel->ability2Name.Get()};
        for (int i = 0; i < 2; ++i)
        {
            view.offerNames[i] = names[i] ? names[i]->PlainText() : std::string();
            view.offerButtons[i] = offerPaths_[i];
        }
    }
    for (CloseButton& watched : tutorial_)
    {
        const TutorialStep* step = watched.step.Get();
        // The button is looked up at each call, because a step may have none yet or a different
        // one since the last look.
        engine::Button* close = step ? step->Object().GetComponentInChildren<engine::Button>() : nullptr;
        if (!close)
        {
            continue;
        }
        // Building a path is worth avoiding, so it is made again only when the button is another
        // one.
        if (watched.button.Get() != close)
        {
            watched.button = engine::Ref<engine::Button>(*close);
            watched.path = close->Object().Path();
        }
        view.closeButtons.push_back(watched.path);
    }
}

} // namespace game
