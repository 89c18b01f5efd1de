#pragma once
// The match's pause. Escape (a controller's B or Back), the HUD's pause button and the player
// looking away (the window losing the focus, the page hidden) put the pause popup up and stop the
// match's time: its clock, spawners, routines, fights and animations all hold where they are.
// Resume gives the time back. Leave match asks once; a yes is the match's verdict now, as a
// defeat (StarBadgeGameMechanic::Forfeit), saved like any verdict and followed by the defeat's
// results. Closing the app during a match counts the same defeat before the app goes.
//
// The popup is made when the pause begins, under this component's canvas, which draws over the
// match's own (its tutorial and offer panels included), and removed when it ends. From the verdict
// on there is nothing to pause: the pause button goes and the back key is left to the results.
// The time scale is the world's, so a pause never outlives the match scene: the component gives
// the time back when it goes with the scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

namespace game
{

class PausePopup;
class StarBadgeGameMechanic;

class MatchPause final : public engine::Component
{
  public:
    // Fields, set in the scene.
    engine::Ref<StarBadgeGameMechanic> match;
    engine::TemplateRef<PausePopup> pausePopup;
    engine::Ref<engine::SceneObject> pauseButton; // on the HUD; may be empty

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    // Bound to the pause button; also what back and a lost focus do. Nothing once the verdict is
    // given, or while paused.
    void Pause();
    // The popup's Resume: the popup goes and the time runs again.
    void Resume();
    // The popup's answer to its question: the time runs again for the match's verdict, a defeat.
    void Leave();

    bool IsPaused() const { return paused_; }
    // The popup while paused.
    PausePopup* Popup() const { return popup_.Get(); }

  private:
    bool CanPause() const;
    void GiveTimeBack();

    bool paused_ = false;
    double timeScale_ = 1.0;
    engine::Ref<PausePopup> popup_;
};

} // namespace game
