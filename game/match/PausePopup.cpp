/*
 * Switches the popup between its menu and its question, and passes the final answers to the
 * MatchPause given through SetPause; without a live one, Resume and Leave do nothing.
 */
#include "game/match/PausePopup.h"

#include "game/match/MatchPause.h"

#include "engine/scene/World.h"

namespace game
{

void PausePopup::Back()
{
    if (IsAsking())
    {
        StayInMatch();
    }
    else
    {
        Resume();
    }
}

bool PausePopup::IsAsking() const
{
    // An empty question counts as not asking, so Back resumes and Leave is ignored.
    const engine::SceneObject* asking = question.Get();
    return asking && asking->ActiveSelf();
}

void PausePopup::Resume()
{
    if (MatchPause* pause = pause_.Get())
    {
        // This destroys the popup's own object, so it stays the last step.
        pause->Resume();
    }
}

void PausePopup::AskToLeave()
{
    ShowQuestion(true);
}

void PausePopup::StayInMatch()
{
    ShowQuestion(false);
}

void PausePopup::Leave()
{
    // Only the question's own button leaves: a stray call from the menu is not an answer.
    if (!IsAsking())
    {
        return;
    }
    if (MatchPause* pause = pause_.Get())
    {
        pause->Leave();
    }
}

void PausePopup::ShowQuestion(bool asking)
{
    if (engine::SceneObject* panel = menu.Get())
    {
        panel->SetActive(!asking);
    }
    if (engine::SceneObject* panel = question.Get())
    {
        panel->SetActive(asking);
    }
}

} // namespace game
