/*
 * Chooses which hero the spawn cycle makes, then prepares each hero as it is announced. OnStart
 * records the scene's view size, subscribes to the two spawn events, settles the template and only
 * then starts the cycle. A hero arriving through SpawnedCharacter gets its level, controls,
 * bonuses, camera target and view fitting in SetUpHero. The level is carried from one hero to the
 * next in lastPlayerLevel, and the choice of hero comes from Selection, which puts an id set by
 * Pick ahead of the lobby's.
 */
#include "game/spawning/PlayerSpawner.h"

#include "game/combat/AttackRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/CharacterExperience.h"
#include "game/progress/CharacterDataHelper.h"
#include "game/progress/GameStateService.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"

#include <algorithm>
#include <stdexcept>

namespace game
{

namespace
{
constexpr float ViewFitSeconds = 1.0f;

// Keeps the main camera's view wide enough for the hero's range ring. Lives with the range.
void FitMainCamera(engine::World& world, float radius, float sceneSize, float margin)
{
    engine::Camera* camera = engine::Camera::Main(world);
    // A radius of 0 is a range that has not started yet, not one to fit.
    if (!camera || radius <= 0.0f)
    {
        return;
    }
    // Without a UI system a portrait screen of 1080 by 1920 is assumed, an aspect of 0.5625.
    const engine::UiSystem* ui = world.GetSystem<engine::UiSystem>();
    const glm::vec2 screen = ui ? ui->ScreenSize() : glm::vec2(1080.0f, 1920.0f);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    // Starts from the size the camera has now, not the scene's, so a change of radius moves the
    // view on without a jump.
    const float from = camera->orthographicSize;
    const float to = PlayerSpawner::FittedViewSize(sceneSize, radius + margin, aspect,
                                                   camera->GetTransform().Rotation());
    if (to == from)
    {
        return;
    }
    // The callback runs after this function has returned, so it holds a handle and looks the
    // camera up at each step instead of keeping a raw pointer.
    engine::Ref<engine::Camera> view(*camera);
    engine::Tweens::Float(camera->Object(), from, to, ViewFitSeconds,
                          [view](float size)
                          {
                              if (engine::Camera* c = view.Get())
                              {
                                  c->orthographicSize = size;
                              }
                          });
}
} // namespace

// Example: an eye pitched 30 degrees down has an up axis with a ground part of 0.5 and a right
// axis with 1. At aspect 0.5625 the width needs 1 / 0.5625 = 1.78 per unit of reach, so the width
// decides: reach 6 gives 10.67, while reach 4 gives 7.11 and a scene size of 8 stays.
float PlayerSpawner::FittedViewSize(float sceneSize, float reach, float aspect, const glm::quat& eye)
{
    // A ground offset d shows at dot(d, up) up the screen and dot(d, right) across it, so a circle
    // of radius `reach` spans reach times the length of each axis's ground part.
    const glm::vec3 up = eye * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = eye * glm::vec3(1.0f, 0.0f, 0.0f);
    const float tall = glm::length(glm::vec2(up.x, up.z));
    // Half the view's width is its size times the aspect, so dividing by the aspect turns the
    // width needed into a size comparable with `tall`. The lower bound keeps a zero aspect from
    // dividing by zero.
    const float wide = glm::length(glm::vec2(right.x, right.z)) / std::max(aspect, 1e-3f);
    return std::max(sceneSize, reach * std::max(tall, wide));
}

// Only stores the id. ChooseTemplate reads it during OnStart, so a call after that no longer
// changes the template. On failure `error` lists the catalogue's ids, or "none" when there is no
// catalogue, and the spawner is left unchanged.
bool PlayerSpawner::Pick(engine::World& world, const std::string& id, std::string& error)
{
    PlayerSpawner* spawner = world.FindFirst<PlayerSpawner>(true);
    if (!spawner)
    {
        error = "--hero needs a scene with a player spawner (PlayerSpawner), such as Game";
        return false;
    }
    const CharacterListData* list = spawner->charactersList.Get();
    if (!list || !list->Find(id))
    {
        std::string known;
        if (list)
        {
            for (const auto& hero : list->Characters)
            {
                if (const CharacterData* data = hero.Get())
                {
                    known += (known.empty() ? "" : ", ") + data->Id;
                }
            }
        }
        error = "no hero \"" + id + "\" in the catalogue; its heroes are: " + (known.empty() ? "none" : known);
        return false;
    }
    spawner->picked_ = id;
    return true;
}

// An empty result means nobody chose a hero, which ChooseTemplate answers with the catalogue's
// first one.
std::string PlayerSpawner::Selection() const
{
    if (!picked_.empty())
    {
        return picked_;
    }
    const GameStateService* store = gameStateService.Get();
    if (!store)
    {
        return {};
    }
    return store->SelectedCharacter().Value().value_or(std::string());
}

void PlayerSpawner::OnStart()
{
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld()))
    {
        // Read before any hero exists, because FitMainCamera later changes this same camera and
        // the original size would be lost.
        sceneViewSize_ = camera->orthographicSize;
    }
    Own(StartSpawnCharacter.Subscribe(
        [this](const engine::Ref<engine::Transform>& place)
        {
            engine::FollowCamera* camera = cam.Get();
            if (camera && place)
            {
                camera->target = place;
            }
        }));
    Own(SpawnedCharacter.Subscribe([this](const engine::Ref<engine::SceneObject>& hero)
                                   { SetUpHero(hero); }));
    ChooseTemplate();
    StartRoutine(Spawn());
}

void PlayerSpawner::OnDestroyed()
{
    // This subscription is replaced with each hero rather than handed to Own, so it is ended by
    // hand here; its callback writes to this spawner.
    lvlSubscription.Dispose();
}

// Each early return leaves creatureTemplates as the scene set it and heroId_ empty, so the cycle
// then works from the scene's own list.
void PlayerSpawner::ChooseTemplate()
{
    const CharacterListData* list = charactersList.Get();
    if (!list)
    {
        return;
    }
    const std::string selected = Selection();
    const CharacterData* hero = nullptr;
    if (!selected.empty())
    {
        hero = list->Find(selected);
        if (!hero)
        {
            // First may find nothing either; the log line and the check below both allow for a
            // null hero.
            hero = list->First();
            engine::Log::Write(Object().Path() + ": no hero \"" + selected +
                               "\" in the catalogue; spawning \"" + (hero ? hero->Id : std::string()) +
                               "\" instead");
        }
    }
    else
    {
        hero = list->First();
    }
    if (!hero || !hero->Template)
    {
        engine::Log::Write(Object().Path() + ": the catalogue has no hero with a template to spawn");
        return;
    }
    heroId_ = hero->Id;
    // Replaces the whole list, so the chosen hero is the one entry left to spawn.
    creatureTemplates = {hero->Template};
}

void PlayerSpawner::SetUpHero(const engine::Ref<engine::SceneObject>& hero)
{
    engine::SceneObject* root = hero.Get();
    if (!root)
    {
        return;
    }
    if (CharacterExperience* experience = root->GetComponent<CharacterExperience>())
    {
        // The previous hero is let go first, then the new one receives the carried level, and only
        // then is it listened to. If the last hero reached level 4, the new one is set to 4 before
        // its own changes start to overwrite lastPlayerLevel.
        lvlSubscription.Dispose();
        experience->SetLevel(lastPlayerLevel);
        lvlSubscription = experience->Level().Subscribe([this](int32_t level) { lastPlayerLevel = level; });
    }
    PlayerController* controller = root->GetComponent<PlayerController>();
    if (!controller)
    {
        engine::Log::Write(root->Path() + ": the hero has no PlayerController");
        return;
    }
    controller->EnableControl(joystick);
    AddLobbyBonuses(*controller);

    if (engine::FollowCamera* camera = cam.Get())
    {
        // Follows the animated model where there is one, otherwise the hero's root. This replaces
        // the spawn place that StartSpawnCharacter had made the target.
        engine::Animator* model = controller->Object().GetComponentInChildren<engine::Animator>();
        camera->target = engine::Ref<engine::Transform>(model ? model->GetTransform() : root->GetTransform());
    }

    AttackRange* range = root->GetComponentInChildren<AttackRange>();
    if (!range)
    {
        engine::Log::Write(root->Path() + ": the hero has no AttackRange");
        return;
    }
    // The range owns the subscription, so the raw `range` pointer is used only while the range
    // lives. The scene size is captured by value, which lets the view return to it when the radius
    // shrinks.
    range->Own(range->Radius.Subscribe([range, sceneSize = sceneViewSize_, margin = viewMargin](float radius)
                                       { FitMainCamera(range->GetWorld(), radius, sceneSize, margin); }));
}

// Adds the upgrades of the hero's saved level on top of the values its template gave it. A
// selection without saved progress, such as a picked hero the player does not own, gets no bonus.
void PlayerSpawner::AddLobbyBonuses(PlayerController& controller)
{
    GameStateService* store = gameStateService.Get();
    const std::string selected = Selection();
    if (!store || selected.empty() || !store->FindCharacterState(selected))
    {
        return;
    }
    const CharacterListData* list = charactersList.Get();
    const CharacterData* entry = list ? list->Find(selected) : nullptr;
    CharacterGameStatePtr progress;
    if (entry)
    {
        progress = store->FindCharacterState(entry->Id);
        if (!progress)
        {
            throw std::runtime_error("Character is not added to user list");
        }
    }
    else if (list && !heroId_.empty())
    {
        // The stand-in for an unknown selection carries its own upgrades, if the player owns it.
        entry = list->Find(heroId_);
        // Here a missing state is no error: the player may not own the catalogue's first hero,
        // which then plays without a bonus.
        progress = entry ? store->FindCharacterState(entry->Id) : nullptr;
    }
    if (!entry || !progress)
    {
        return;
    }
    const int32_t level = progress->Level().Value();
    controller.AttackPower += CharacterDataHelper::AttackBonus(*entry, level);
    if (MortalCharacter* mortal = controller.MortalCharacter())
    {
        const int32_t health = CharacterDataHelper::HealthBonus(*entry, level);
        // Both values rise by the same amount, the maximum first, so health does not stand above
        // it in between: 100 of 100 with a bonus of 20 becomes 100 of 120, then 120 of 120.
        mortal->MaximumHP.Set(mortal->MaximumHP.Value() + health);
        mortal->Health.Set(mortal->Health.Value() + health);
    }
}

} // namespace game
