#pragma once
// The full-screen cover shown while a scene loads in the background. The first scene that holds one
// keeps it across scene loads for the rest of the game; the copies that later scenes bring along (each
// scene has one so it can also be started on its own) remove themselves when they start.
//
// When a switch cannot load its target, the screen stays up and its status label says why, in place
// of the loading text: the player is never dropped on a blank screen.
//
// "The" loading screen is kept per World rather than in one global, so tests can run several games
// side by side; a game only ever has one World.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine
{
class TextLabel;
class World;
} // namespace engine

namespace game
{

class LoadingScreen final : public engine::Component
{
  public:
    // The full-screen panel that is shown and hidden; hidden in the scene file.
    engine::Ref<engine::SceneObject> loadingPanel;
    // The panel's line of text ("Loading..."); may be left unset.
    engine::Ref<engine::TextLabel> statusLabel;

    void OnStart() override;
    void OnDestroyed() override;

    void ShowLoadingScreen();
    void HideLoadingScreen();
    // Shows the panel with `line` in place of the loading text; the next ShowLoadingScreen puts
    // the loading text back.
    void ShowLoadFailure(const std::string& line);

    // The loading screen kept across loads in `world`, or null before the first one has started.
    static LoadingScreen* Instance(const engine::World& world);

  private:
    std::string loadingText_;
    bool loadingTextKept_ = false;
};

} // namespace game
