// The one frame loop both front ends run: what it asks of the front end and in
// which order, and what ends it.
#include "RenderTestSupport.h"

#include "engine/input/UiInput.h"
#include "engine/render/FrameLoop.h"
#include "engine/ui/UiSystem.h"

#include <string>
#include <vector>

namespace
{

using namespace rendertest;

// A front end whose requests are scripted frame by frame; it notes what the loop asked of it.
class ScriptedSource final : public engine::FrameSource
{
  public:
    explicit ScriptedSource(engine::World& world) : world_(world) {}

    void PollInput(engine::World& /*world*/, engine::FrontEndRequests& requests) override
    {
        calls.push_back("poll@" + std::to_string(world_.Time().FrameCount()));
        if (!script.empty())
        {
            requests = script.front();
            script.erase(script.begin());
        }
    }
    glm::ivec2 DrawableSize() const override { return size; }
    void Present() override { calls.push_back("present@" + std::to_string(world_.Time().FrameCount())); }
    void ToggleFullscreen() override { calls.push_back("fullscreen"); }

    std::vector<engine::FrontEndRequests> script;
    std::vector<std::string> calls;
    glm::ivec2 size{300, 500};

  private:
    engine::World& world_;
};

class FrameLoopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(SharedWindow(), nullptr);
        SharedWindow()->MakeCurrent();
        InstallSystems(world_);
        TopDownCamera(world_);
    }

    engine::World world_{SettingsFor()};
    ScriptedSource source_{world_};
};

TEST_F(FrameLoopTest, InputComesBeforeTheStepAndThePresentAfterItAtTheSourcesSize)
{
    engine::FrameLoop loop(world_, source_);
    source_.script = {{}, {.toggleFullscreen = true}};
    EXPECT_TRUE(loop.Frame());
    source_.size = {200, 400};
    EXPECT_TRUE(loop.Frame());
    EXPECT_EQ(source_.calls, (std::vector<std::string>{"poll@0", "present@1", "poll@1", "fullscreen", "present@2"}));
    EXPECT_EQ(world_.GetSystem<engine::UiSystem>()->ScreenSize(), glm::vec2(200, 400));
}

TEST_F(FrameLoopTest, QuittingEndsTheLoopBeforeTheFrameRuns)
{
    engine::FrameLoop loop(world_, source_);
    source_.script = {{.quit = true}};
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(world_.Time().FrameCount(), 0);
    EXPECT_EQ(source_.calls, (std::vector<std::string>{"poll@0"}));
}

// Back goes through UiInput, whose action says whether it handled the key; unhandled (the home
// scene) ends the loop after the frame is shown.
TEST_F(FrameLoopTest, BackEndsTheLoopOnlyWhenNothingHandledIt)
{
    for (const bool handled : {true, false})
    {
        int asked = 0;
        engine::FrameLoop loop(world_, source_,
                               [&](engine::World&)
                               {
                                   ++asked;
                                   return handled;
                               });
        source_.calls.clear();
        source_.script = {{.back = true}};
        EXPECT_EQ(loop.Frame(), handled);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(source_.calls.back().rfind("present@", 0), 0u) << "the frame is still shown";
    }
}

} // namespace
