// The OpenAL output on the two kinds of machine a player may have: one without a usable device,
// where opening fails with a reason and nothing else happens, and one with a device (OpenAL Soft's
// null backend stands in for a sound card), where pumping from a frame loop keeps the queue fed.
// CTest runs this binary once per kind, with the environment that makes it (tests/CMakeLists.txt).
#include "engine/audio/Mixer.h"
#include "engine/audio/openal/OpenAlOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

TEST(OpenAlOutputTest, WithoutADeviceOpeningFailsWithAReason)
{
    std::string error;
    const std::unique_ptr<engine::OpenAlOutput> output = engine::OpenAlOutput::Open(error);
    EXPECT_EQ(output, nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(OpenAlOutputTest, WithADeviceTheFrameLoopKeepsTheQueueFed)
{
    std::string error;
    std::unique_ptr<engine::OpenAlOutput> output = engine::OpenAlOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    engine::Mixer mixer;
    engine::Sound tone{.name = "tone", .samples = std::vector<float>(44100, 0.25f)};
    mixer.Play(std::make_shared<const engine::Sound>(std::move(tone)));
    // A third of a second of frames: the device takes buffers and the voice moves on with them.
    for (int frame = 0; frame < 20; ++frame)
    {
        output->Pump(mixer, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(output->Underruns(), 0) << "the queue ran dry";
    EXPECT_GT(output->BuffersPlayed(), engine::OpenAlOutput::kBufferCount) << "the device took no buffers";
}

} // namespace
