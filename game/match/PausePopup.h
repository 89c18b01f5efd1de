#pragma once
// The pause popup: a menu (Resume, Leave match) and, in its place once Leave match is pressed, the
// question whether to leave (Leave, Stay). The back key answers it the gentle way: the question
// with Stay, the menu with Resume (their buttons carry PressOnBack, so the back key, like Enter,
// waits until they have been in sight a moment). What the answers do to the match is the pause's
// (MatchPause).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game
{

class MatchPause;

class PausePopup final : public engine::Component
{
  public:
    // Fields, set in the popup's template.
    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> question;

    // The pause this popup answers to; set by it when it makes the popup.
    void SetPause(engine::Ref<MatchPause> pause) { pause_ = std::move(pause); }

    // Bound to the popup's buttons.
    void Resume();
    void AskToLeave();
    void StayInMatch();
    void Leave();

    bool IsAsking() const;
    // The back key's answer: a question is answered "stay", the menu resumes.
    void Back();

  private:
    void ShowQuestion(bool asking);

    engine::Ref<MatchPause> pause_;
};

} // namespace game
