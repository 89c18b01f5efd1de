/*
 * Registers a back handler with the UI input and answers the quit question. Back's return value
 * tells the input whether the press was used.
 */
#include "game/lobby/LobbyBack.h"

#include "engine/input/UiInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/PageView.h"

namespace game
{

void LobbyBack::OnCreated()
{
    if (engine::UiInput* input = GetWorld().GetSystem<engine::UiInput>())
    {
        input->AddBackHandler(*this, [this] { return Back(); });
    }
}

bool LobbyBack::Back()
{
    engine::PageView* pages = menu.Get();
    // Without a menu, the press is treated as if it came from the home page.
    if (pages && pages->CurrentPage().Value() != 0)
    {
        pages->SetPage(0);
        return true;
    }
    engine::SceneObject* question = quitPopup.Get();
    if (!question)
    {
        // Nothing to ask with: the front end's own answer (quit) stands.
        return false;
    }
    question->SetActive(true);
    return true;
}

void LobbyBack::Quit()
{
    if (engine::UiInput* input = GetWorld().GetSystem<engine::UiInput>())
    {
        input->RequestQuit();
    }
}

// Hides the question without destroying it, so a later back press can show it again.
void LobbyBack::Stay()
{
    if (engine::SceneObject* question = quitPopup.Get())
    {
        question->SetActive(false);
    }
}

} // namespace game
