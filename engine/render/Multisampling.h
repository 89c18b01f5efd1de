#pragma once
// How many samples a frame gets. On a GPU multisampling is nearly free and
// smooths the edges of shapes, so the count asked for is used. A software
// rasteriser (Mesa's llvmpipe and its kin) shades and stores every sample
// on the CPU, which costs a quarter of the frame or more at 4 samples, so
// it gets none: the UI smooths its own edges in its shaders anyway. The
// driver may still give another count than the one chosen (llvmpipe turns
// 2 into 4), so the count given is read back from the driver.
#include <string>
#include <string_view>

namespace engine
{

class Multisampling
{
  public:
    // From the driver's GL_RENDERER text.
    static bool IsSoftware(std::string_view renderer);
    // The count to ask the driver for: 0 on a software renderer unless
    // `evenOnSoftware`, never more than the driver's maximum.
    static int Choose(int asked, std::string_view renderer, bool evenOnSoftware, int maxSamples);

    // With a current context: the choice for this driver, and what the driver
    // really gives for it. Logs both counts (and the renderer's name) once
    // per call.
    static int Setup(int asked, bool evenOnSoftware);
};

} // namespace engine
