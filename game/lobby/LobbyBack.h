#pragma once
// The back key in the lobby, once no popup has taken it: from any other page of the tab menu it
// goes to the home page; from the home page it asks whether to quit (quitPopup) rather than
// closing the game on one stray press. The popup's answers are Quit and Stay.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class PageView;
class SceneObject;
} // namespace engine

namespace game
{

class LobbyBack final : public engine::Component
{
  public:
    engine::Ref<engine::PageView> menu;
    engine::Ref<engine::SceneObject> quitPopup;

    void OnCreated() override;

    // The back key: true when it went somewhere (a page, the question).
    bool Back();
    // The question's answers.
    void Quit();
    void Stay();
};

} // namespace game
