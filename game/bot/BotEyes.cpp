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
#include <string>
#include <type_traits>
#include <vector>

namespace game
{

namespace
{

glm::vec2 Ground(const glm::vec3& at)
{
    return {at.x, at.z};
}

bool Drawn(const engine::SceneObject& object)
{
    const engine::MeshRenderer* mesh = object.GetComponent<engine::MeshRenderer>();
    return mesh && mesh->Visible();
}

// The first whole number in a label ("3", "2/3"), and where it ends.
bool ReadNumber(const std::string& text, size_t& from, int& out)
{
    while (from < text.size() && (text[from] < '0' || text[from] > '9'))
    {
        ++from;
    }
    if (from >= text.size())
    {
        return false;
    }
    auto [end, ec] = std::from_chars(text.data() + from, text.data() + text.size(), out);
    from = static_cast<size_t>(end - text.data());
    return ec == std::errc();
}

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
    const engine::Slider* slider = bar.slider.Get();
    return slider ? slider->NormalizedValue() : 0.0f;
}

engine::SceneObject* CharacterOf(const HealthBar& bar)
{
    // The bar sits on the character's "Hud" child; the character is its parent.
    engine::Transform* parent = bar.GetTransform().Parent();
    return parent ? &parent->Object() : nullptr;
}

void LookAtHero(const engine::FollowCamera* camera, BotView& view, const engine::SceneObject*& heroRoot)
{
    const engine::Transform* followed = camera ? camera->target.Get() : nullptr;
    if (!followed)
    {
        return;
    }
    // The camera follows the hero's model; the hero is the object the model belongs to.
    const engine::Transform* root = followed->Parent() ? followed->Parent() : followed;
    heroRoot = &root->Object();
    view.hasHero = true;
    view.hero = Ground(root->Position());
    if (const HealthBar* bar = heroRoot->GetComponentInChildren<HealthBar>())
    {
        view.heroHealth = BarFraction(*bar);
    }
    if (const CircleRender* ring = heroRoot->GetComponentInChildren<CircleRender>())
    {
        view.attackRadius = ring->DrawnRadius();
    }
}

// A block that stops a runner: drawn over a solid collider of its own or of its parent, and not
// something that walks about.
bool Solid(const engine::SceneObject& object)
{
    const engine::Transform* parent = object.GetTransform().Parent();
    const engine::SceneObject* parentObject = parent ? &parent->Object() : nullptr;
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
        const glm::vec3 across = glm::vec3(toWorld[0]);
        const glm::vec3 up = glm::vec3(toWorld[1]);
        const glm::vec3 along = glm::vec3(toWorld[2]);
        const glm::vec3 centre = glm::vec3(toWorld[3]);
        const float height = glm::length(up);
        // Only blocks that stand on the ground and are tall enough to stop a runner.
        if (height < 0.5f || centre.y - height / 2.0f > 0.3f)
        {
            continue;
        }
        BotView::Obstacle block;
        block.centre = Ground(centre);
        block.halfSize = {glm::length(across) / 2.0f, glm::length(along) / 2.0f};
        block.angle = std::atan2(across.z, across.x);
        view.obstacles.push_back(block);
    }
}

BotView::Screen LookAtScreen(const engine::World& world, const engine::Camera* camera)
{
    BotView::Screen screen;
    if (!camera || !camera->orthographic)
    {
        return screen;
    }
    const engine::Transform& eye = camera->GetTransform();
    const glm::vec3 forward = eye.Forward();
    if (forward.y > -1e-3f)
    {
        return screen; // not looking down at the ground
    }
    const glm::vec3 at = eye.Position();
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    const engine::UiSystem* ui = world.GetSystem<engine::UiSystem>();
    const glm::vec2 pixels = ui ? ui->ScreenSize() : glm::vec2(1080.0f, 1920.0f);
    screen.known = true;
    screen.origin = Ground(at + forward * (-at.y / forward.y));
    screen.right = {right.x, right.z};
    screen.up = {up.x, up.z};
    screen.halfHeight = camera->orthographicSize;
    screen.halfWidth = camera->orthographicSize * pixels.x / std::max(pixels.y, 1.0f);
    return screen;
}

} // namespace

void BotEyes::Rescan(const engine::World& world)
{
    const auto refs = [](const auto& found)
    {
        using T = std::remove_pointer_t<typename std::decay_t<decltype(found)>::value_type>;
        std::vector<engine::Ref<T>> kept;
        kept.reserve(found.size());
        for (T* thing : found)
        {
            kept.emplace_back(*thing);
        }
        return kept;
    };
    badges_ = refs(world.FindAll<StarBadge>());
    keys_ = refs(world.FindAll<GameKey>());
    potions_ = refs(world.FindAll<HealingItem>());
    bars_ = refs(world.FindAll<HealthBar>());
    tutorial_ = refs(world.FindAll<TutorialStep>());
    chests_.clear();
    for (engine::SceneObject* chest : world.FindActiveWithTag("Chest"))
    {
        chests_.push_back(chest->Handle());
    }
    if (engine::Camera* camera = engine::Camera::Main(world))
    {
        camera_ = engine::Ref<engine::Camera>(*camera);
    }
    if (engine::FollowCamera* follow = world.FindFirst<engine::FollowCamera>())
    {
        follow_ = engine::Ref<engine::FollowCamera>(*follow);
    }
    if (!keyLabel_)
    {
        if (KeyCountLabel* label = world.FindFirst<KeyCountLabel>())
        {
            keyLabel_ = engine::Ref<KeyCountLabel>(*label);
        }
    }
    if (!offer_)
    {
        if (AbilityChoosePanel* panel = world.FindFirst<AbilityChoosePanel>())
        {
            offer_ = engine::Ref<AbilityChoosePanel>(*panel);
        }
    }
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

BotView BotEyes::Look(const engine::World& world)
{
    BotView view;
    view.time = world.Time().Now();
    if (!scanned_ || view.time - scannedAt_ >= rescanPeriod)
    {
        Rescan(world);
        scanned_ = true;
        scannedAt_ = view.time;
    }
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
            if (thing && Drawn(thing->Object()) && seen(thing->Object()))
            {
                into.push_back(Ground(thing->GetTransform().Position()));
            }
        }
    };

    const engine::SceneObject* heroRoot = nullptr;
    LookAtHero(follow_.Get(), view, heroRoot);
    drawnAndSeen(badges_, view.badges);
    drawnAndSeen(keys_, view.keyPickups);
    drawnAndSeen(potions_, view.potions);
    for (const engine::Ref<HealthBar>& ref : bars_)
    {
        const HealthBar* bar = ref.Get();
        const engine::SceneObject* character = bar ? CharacterOf(*bar) : nullptr;
        if (!character || character == heroRoot || !bar->Object().ActiveInHierarchy() || !seen(*character))
        {
            continue;
        }
        const float health = BarFraction(*bar);
        if (health > 0.0f)
        {
            view.enemies.push_back({Ground(character->GetTransform().Position()), health});
        }
    }
    for (const engine::Ref<engine::SceneObject>& ref : chests_)
    {
        // A locked chest shows "held/asked" over it; opening it takes the label away.
        const engine::SceneObject* chest = ref.Get();
        const engine::TextLabel* label = chest ? chest->GetComponentInChildren<engine::TextLabel>() : nullptr;
        if (!label || !seen(*chest))
        {
            continue;
        }
        BotView::Chest shown;
        shown.at = Ground(chest->GetTransform().Position());
        const std::string text = label->PlainText();
        size_t from = 0;
        if (ReadNumber(text, from, shown.held) && ReadNumber(text, from, shown.asked))
        {
            view.chests.push_back(shown);
        }
    }
    LookAtUi(view);
    return view;
}

void BotEyes::LookAtUi(BotView& view) const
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
        view.offerAlpha = engine::CanvasGroup::AlphaAt(panel->Object());
        const engine::TextLabel* names[2] = {panel->ability1Name.Get(), panel->ability2Name.Get()};
        const engine::Button* buttons[2] = {panel->abiltity1Button.Get(), panel->abiltity2Button.Get()};
        for (int i = 0; i < 2; ++i)
        {
            view.offerNames[i] = names[i] ? names[i]->PlainText() : std::string();
            view.offerButtons[i] = buttons[i] ? buttons[i]->Object().Path() : std::string();
        }
    }
    for (const engine::Ref<TutorialStep>& ref : tutorial_)
    {
        const TutorialStep* step = ref.Get();
        const engine::Button* close =
            step ? step->Object().GetComponentInChildren<engine::Button>() : nullptr;
        if (close)
        {
            view.closeButtons.push_back(close->Object().Path());
        }
    }
}

} // namespace game
