// starbadge in a browser page: the same game as the desktop window, started
// the way the window starts it (the start-up scene, then the lobby), drawn
// through WebGL 2 and stepped once an animation frame.
//
// The player's data lives in /data, which the page (index.html) mounts on
// IndexedDB and reads back before main runs. Preferences replace their file
// atomically there as on the desktop; after each change this page asks the
// browser to keep it (starbadgeFlushStorage), so a reload or a closed tab
// finds what was saved.
//
// index.html?finish waits for the drawing at the end of each frame, so match frame times include it.
// starbadge_page_state() answers the page's tests: the scene, the hero's
// place, the frames and their times, the stored progress; starbadge_page_rect(path) where a UI
// object is, so a test can touch it as a player would.
#include "app/AppOptions.h"
#include "app/GameStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/platform/web/WebFrontEnd.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameSetup.h"
#include "game/audio/GameAudio.h"
#include "game/combat/PlayerController.h"
#include "game/feel/GameFeel.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/match/TutorialStep.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Page
{
    explicit Page(const engine::WorldSettings& settings) : preferences(settings.preferences), world(settings)
    {
    }

    std::shared_ptr<engine::Preferences> preferences;
    engine::World world;
    uint64_t storedChanges = 0;
    bool lobbyShown = false;
    bool firstFrame = true;
    std::vector<double> matchFrameMs;    // the work of each frame of the Game scene
    std::vector<double> matchIntervalMs; // from one such frame's end to the next one's
    double lastMatchFrameEnd = 0.0;
    std::string state;
};

Page* gPage = nullptr;

std::string SceneName(const engine::World& world)
{
    const engine::Scene* scene = world.ActiveScene();
    return scene ? scene->Name() : std::string();
}

// Count, mean, median, 95th percentile and largest, in milliseconds.
nlohmann::json Summary(std::vector<double> times)
{
    if (times.empty())
    {
        return {{"count", 0}};
    }
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
    {
        sum += t;
    }
    return {{"count", times.size()},
            {"meanMs", sum / static_cast<double>(times.size())},
            {"medianMs", times[times.size() / 2]},
            {"p95Ms", times[times.size() * 95 / 100]},
            {"maxMs", times.back()}};
}

void AfterFrame(engine::World& world, double frameMs)
{
    Page& page = *gPage;
    const std::string scene = SceneName(world);
    if (page.firstFrame)
    {
        page.firstFrame = false;
        EM_ASM({
            if (Module.starbadgeFirstFrame)
                Module.starbadgeFirstFrame();
        });
    }
    if (scene == "Lobby" && !page.lobbyShown)
    {
        page.lobbyShown = true;
        engine::Log::Write("Web page: the lobby's first frame is drawn");
        EM_ASM({
            if (Module.starbadgeLobbyShown)
                Module.starbadgeLobbyShown();
        });
    }
    if (scene == "Game")
    {
        const double now = emscripten_get_now();
        if (page.lastMatchFrameEnd > 0.0)
        {
            page.matchIntervalMs.push_back(now - page.lastMatchFrameEnd);
        }
        page.lastMatchFrameEnd = now;
        page.matchFrameMs.push_back(frameMs);
    }
    else
    {
        page.lastMatchFrameEnd = 0.0;
    }
    if (page.preferences->DiskChanges() != page.storedChanges)
    {
        page.storedChanges = page.preferences->DiskChanges();
        EM_ASM({
            if (Module.starbadgeFlushStorage)
                Module.starbadgeFlushStorage();
        });
    }
}

// index.html?finish: frame times that include the drawing (see BrowserOptions::finishFrames).
EM_JS(bool, PageAsksToFinishFrames, (), { return new URLSearchParams(location.search).has('finish'); });

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* starbadge_page_state()
{
    if (!gPage)
    {
        return "{}";
    }
    engine::World& world = gPage->world;
    nlohmann::json state;
    state["scene"] = SceneName(world);
    state["frames"] = world.Time().FrameCount();
    state["time"] = world.Time().Now();
    if (const engine::UiInput* input = world.GetSystem<engine::UiInput>())
    {
        state["clicks"] = input->ClickCount();
    }
    if (const game::PlayerController* hero = world.FindFirst<game::PlayerController>())
    {
        const glm::vec3 at = hero->GetTransform().Position();
        state["hero"] = {at.x, at.y, at.z};
    }
    // Panels in the way of play (a tutorial step's "Got it", the level-up offer), as a player sees them.
    nlohmann::json panels = nlohmann::json::array();
    for (const game::TutorialStep* step : world.FindAll<game::TutorialStep>())
    {
        if (const engine::Button* close = step->Object().GetComponentInChildren<engine::Button>())
        {
            panels.push_back(close->Object().Path());
        }
    }
    // The level-up offer holds the match too, until one of its two abilities is picked.
    if (const game::AbilityChoosePanel* offer = world.FindFirst<game::AbilityChoosePanel>())
    {
        const engine::Button* first = offer->abiltity1Button.Get();
        if (first && engine::CanvasGroup::AlphaAt(offer->Object()) > 0.5f)
        {
            panels.push_back(first->Object().Path());
        }
    }
    state["closeButtons"] = panels;
    if (!gPage->matchFrameMs.empty())
    {
        state["matchFrames"] = Summary(gPage->matchFrameMs);
        state["matchFrames"]["intervals"] = Summary(gPage->matchIntervalMs);
    }
    state["progress"] = nlohmann::json::parse(gPage->preferences->Contents());
    gPage->state = state.dump();
    return gPage->state.c_str();
}

// Where the UI object at `path` (from the top of the scene) is on the canvas, in canvas pixels;
// "null" when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starbadge_page_rect(const char* path)
{
    if (!gPage)
    {
        return "null";
    }
    const std::optional<engine::UiRect> rect = engine::UiDriver(gPage->world).ScreenRect(path);
    nlohmann::json answer = nullptr;
    if (rect)
    {
        answer = {{"x", rect->x}, {"y", rect->y}, {"width", rect->width}, {"height", rect->height}};
    }
    gPage->state = answer.dump();
    return gPage->state.c_str();
}

int main()
{
    app::AppOptions options;
    options.dataDir = STARBADGE_WEB_DATA_DIR;

    engine::WorldSettings settings;
    settings.seed = options.seed;
    // A player's frames: the browser's clock, as in the desktop window without --fixed-step.
    settings.deterministic = false;
    settings.preferences = std::make_shared<engine::Preferences>(engine::ResolveDataDir(options.dataDir));
    // The page's state lives as long as the tab: it is never destroyed.
    gPage = new Page(settings);
    gPage->storedChanges = ~uint64_t{0}; // whatever loading did (a file moved aside) is kept too
    engine::World& world = gPage->world;
    game::InstallGame(world);
    game::InstallAudio(world);
    game::InstallFeel(world);
    if (engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>())
    {
        // The browser holds the sound back until the player first touches the page.
        engine::OpenAlOutput::ConnectTo(*audio);
    }
    if (const int started = app::StartGame(world, options); started != 0)
    {
        engine::ShowPageError("The game could not start; the browser's console says why.");
        return started;
    }
    engine::BrowserOptions browser;
    browser.afterFrame = AfterFrame;
    browser.finishFrames = PageAsksToFinishFrames();
    if (!engine::StartInBrowser(world, std::move(browser)))
    {
        return 1;
    }
    return 0;
}
