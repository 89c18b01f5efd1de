#include "game/match/MatchPause.h"

#include "game/match/PausePopup.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"

namespace game
{

void MatchPause::OnStart()
{
    engine::UiInput* input = GetWorld().GetSystem<engine::UiInput>();
    if (!input)
    {
        return;
    }
    // This canvas draws nothing until the pause, so the back key reaches it after every panel the
    // match has up (a tutorial step closes before the match pauses); the popup has its own.
    input->AddBackHandler(*this,
                          [this]
                          {
                              // While paused the popup's buttons take the key first; this one only
                              // makes sure a pause is never left to the fallback (home, unsaved).
                              if (PausePopup* shown = popup_.Get(); paused_ && shown)
                              {
                                  shown->Back();
                                  return true;
                              }
                              if (!CanPause())
                              {
                                  return false;
                              }
                              Pause();
                              return true;
                          });
    Own(input->FocusLosses().Subscribe([this] { Pause(); }));
    Own(input->Closings().Subscribe(
        [this]
        {
            if (StarBadgeGameMechanic* played = match.Get(); played && !played->HasVerdict())
            {
                Leave();
            }
        }));
}

void MatchPause::OnUpdate()
{
    engine::SceneObject* button = pauseButton.Get();
    const StarBadgeGameMechanic* played = match.Get();
    if (button && button->ActiveSelf() && (!played || played->HasVerdict()))
    {
        button->SetActive(false);
    }
}

void MatchPause::OnDestroyed()
{
    GiveTimeBack();
}

bool MatchPause::CanPause() const
{
    const StarBadgeGameMechanic* played = match.Get();
    return !paused_ && played && !played->HasVerdict();
}

void MatchPause::Pause()
{
    if (!CanPause())
    {
        return;
    }
    engine::World& world = GetWorld();
    engine::Ref<PausePopup> made = world.Instantiate(pausePopup, std::nullopt, &GetTransform());
    if (!made)
    {
        engine::Log::Write(Object().Path() + ": no pause popup to show; the match goes on");
        return;
    }
    made->SetPause(engine::Ref<MatchPause>(*this));
    popup_ = made;
    paused_ = true;
    timeScale_ = world.Time().TimeScale();
    world.SetTimeScale(0.0);
}

void MatchPause::Resume()
{
    if (PausePopup* shown = popup_.Get())
    {
        GetWorld().Destroy(shown->Object());
    }
    popup_.Reset();
    GiveTimeBack();
}

void MatchPause::Leave()
{
    Resume();
    if (StarBadgeGameMechanic* played = match.Get())
    {
        played->Forfeit();
    }
}

void MatchPause::GiveTimeBack()
{
    if (!paused_)
    {
        return;
    }
    paused_ = false;
    GetWorld().SetTimeScale(timeScale_);
}

} // namespace game
