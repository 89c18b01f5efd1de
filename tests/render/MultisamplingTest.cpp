// Multisampling by what it costs: none on a renderer that rasterises on the
// CPU, the count asked for on a GPU, and the driver's own answer in the log.
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Multisampling.h"
#include "engine/view/MeshRenderer.h"

#include <epoxy/gl.h>

namespace
{

using engine::Multisampling;
using namespace rendertest;

TEST(Multisampling, SoftwareRenderersAreKnownByName)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SwiftShader Device (Subzero)", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.7, DRM 3.49)", false}, // LLVM, but a GPU
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Multisampling::IsSoftware(c.renderer), c.software) << c.renderer;
    }
}

TEST(Multisampling, SoftwareGetsNoneAndAGpuWhatItAskedForUpToItsMaximum)
{
    struct Case
    {
        int asked;
        const char* renderer;
        bool evenOnSoftware;
        int maxSamples;
        int chosen;
    };
    const char* gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    const char* cpu = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const Case cases[] = {
        {4, cpu, false, 4, 0},  {4, cpu, true, 4, 4},   {4, gpu, false, 16, 4},  {8, gpu, false, 4, 4},
        {1, gpu, false, 16, 0}, {0, gpu, false, 16, 0}, {-3, gpu, false, 16, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.asked << " asked on " << c.renderer << (c.evenOnSoftware ? ", forced" : ""));
        EXPECT_EQ(Multisampling::Choose(c.asked, c.renderer, c.evenOnSoftware, c.maxSamples), c.chosen);
    }
}

class MultisampledFrame : public RenderTest
{
};

TEST_F(MultisampledFrame, TheRendererLogsTheCountAskedForAndTheCountGiven)
{
    const bool software = Multisampling::IsSoftware(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    {
        engine::LogCapture log;
        engine::Renderer renderer;
        EXPECT_EQ(renderer.Samples(), software ? 0 : 4);
        EXPECT_EQ(
            log.Count("Multisampling: 4 samples asked for, " + std::to_string(renderer.Samples()) + " given"),
            1u);
    }
    {
        // Forced onto any renderer, 2 may well come back as more: the log tells what the frame really has.
        engine::LogCapture log;
        engine::Renderer renderer(engine::RendererSettings{.samples = 2, .samplesOnSoftware = true});
        EXPECT_GE(renderer.Samples(), 2);
        EXPECT_EQ(
            log.Count("Multisampling: 2 samples asked for, " + std::to_string(renderer.Samples()) + " given"),
            1u);
    }
}

TEST_F(MultisampledFrame, SamplesSmoothEdgesAndNoSamplesDrawTheSameShapes)
{
    engine::World world;
    InstallSystems(world);
    TopDownCamera(world);
    engine::SceneObject& box = world.CreateObject("box");
    box.GetTransform().SetPosition({0, 0.5f, 0});
    box.GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
    const glm::vec4 red(0.9f, 0.1f, 0.1f, 1);
    box.AddComponent<engine::MeshRenderer>().color = red;

    // How many pixels of the box's slanted edges are neither box nor ground.
    auto between = [&](const engine::RgbaImage& image)
    {
        int count = 0;
        for (int y = 180; y < 300; ++y)
        {
            for (int x = 75; x < 195; ++x)
            {
                const glm::vec4 c = ToFloat(image.At(x, y));
                if (ColourDistance(c, red) > 0.15f && ColourDistance(c, {0.42f, 0.54f, 0.38f, 1}) > 0.15f)
                {
                    ++count;
                }
            }
        }
        return count;
    };
    engine::Renderer plain(engine::RendererSettings{.samples = 0});
    engine::Renderer smooth(engine::RendererSettings{.samples = 4, .samplesOnSoftware = true});
    plain.Render(world, {270, 480});
    smooth.Render(world, {270, 480});
    const engine::RgbaImage hard = plain.ReadPixels();
    const engine::RgbaImage soft = smooth.ReadPixels();
    // Both show the box where it stands...
    EXPECT_TRUE(ColourNear(MeanAround(hard, {135, 240}), red, 0.12f));
    EXPECT_TRUE(ColourNear(MeanAround(soft, {135, 240}), red, 0.12f));
    // ...but only the multisampled one blends its edges into the ground.
    EXPECT_GT(between(soft), 3 * between(hard) + 40);
}

} // namespace
