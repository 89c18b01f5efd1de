#include "game/progress/LoadingScreen.h"

#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <unordered_map>

namespace game
{

namespace
{
// Main thread only, like everything that touches scene objects. An entry is erased when its screen is
// destroyed (every screen is, at the latest when its World ends), so a World address reused later
// never finds a stale screen.
std::unordered_map<const engine::World*, engine::Ref<LoadingScreen>>& Instances()
{
    static std::unordered_map<const engine::World*, engine::Ref<LoadingScreen>> instances;
    return instances;
}
} // namespace

LoadingScreen* LoadingScreen::Instance(const engine::World& world)
{
    auto& instances = Instances();
    auto it = instances.find(&world);
    return it == instances.end() ? nullptr : it->second.Get();
}

void LoadingScreen::OnStart()
{
    engine::World& world = GetWorld();
    if (LoadingScreen* kept = Instance(world); kept && kept != this)
    {
        // A copy from a freshly loaded scene: the screen brought over from an earlier scene stays.
        world.Destroy(Object());
        return;
    }
    Instances()[&world] = engine::Ref<LoadingScreen>(*this);
    world.KeepAcrossSceneLoads(Object());
}

void LoadingScreen::OnDestroyed()
{
    auto& instances = Instances();
    auto it = instances.find(&GetWorld());
    // Handles read as empty by now, so compare the raw target: only the kept screen clears the entry.
    if (it != instances.end() && (it->second.Raw() == this || !it->second.IsAlive()))
    {
        instances.erase(it);
    }
}

void LoadingScreen::ShowLoadingScreen()
{
    if (engine::TextLabel* label = statusLabel.Get(); label && loadingTextKept_)
    {
        label->text = loadingText_;
    }
    if (engine::SceneObject* panel = loadingPanel.Get())
    {
        panel->SetActive(true);
    }
}

void LoadingScreen::ShowLoadFailure(const std::string& line)
{
    if (engine::TextLabel* label = statusLabel.Get())
    {
        if (!loadingTextKept_)
        {
            loadingText_ = label->text;
            loadingTextKept_ = true;
        }
        label->text = line;
    }
    if (engine::SceneObject* panel = loadingPanel.Get())
    {
        panel->SetActive(true);
    }
}

void LoadingScreen::HideLoadingScreen()
{
    if (engine::SceneObject* panel = loadingPanel.Get())
    {
        panel->SetActive(false);
    }
}

} // namespace game
