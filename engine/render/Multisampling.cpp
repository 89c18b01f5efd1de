/*
 * Decides how many samples a frame gets and finds out what the driver makes of that number. Setup
 * reads the renderer's name and the sample limit, passes them to Choose, then allocates a
 * throwaway renderbuffer to read back the real count. IsSoftware and Choose need no GL context.
 */
#include "engine/render/Multisampling.h"

#include "engine/core/Log.h"

#include "engine/render/GlPlatform.h"

#include <algorithm>
#include <cctype>

namespace engine
{

#if !defined(__EMSCRIPTEN__)
std::string RendererName()
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on failure, and a std::string must not be built from that.
    return name ? name : "an unnamed renderer";
}
#endif

namespace
{

// Finds `word` anywhere in the text, ignoring case, even inside a longer word. The cast to
// unsigned char matters because std::tolower is undefined for negative values.
bool ContainsWord(std::string_view text, std::string_view word)
{
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

} // namespace

bool Multisampling::IsSoftware(std::string_view renderer)
{
    // Mesa's rasterisers on the CPU, Google's, and the ones Windows falls back to.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                  "basic render driver", "gdi generic"})
    {
        if (ContainsWord(renderer, name))
        {
            return true;
        }
    }
    return false;
}

int Multisampling::Choose(int asked, std::string_view renderer, bool evenOnSoftware, int maxSamples)
{
    // One sample is the same as no multisampling, so it becomes 0 as well.
    if (asked <= 1 || (!evenOnSoftware && IsSoftware(renderer)))
    {
        return 0;
    }
    // Asking for 8 with a limit of 4 gives 4; a negative limit counts as 0.
    return std::min(asked, std::max(maxSamples, 0));
}

int Multisampling::Setup(int asked, bool evenOnSoftware)
{
    const std::string renderer = RendererName();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int chosen = Choose(asked, renderer, evenOnSoftware, maxSamples);

    // What the driver makes of the choice, on a renderbuffer of one pixel.
    GLint given = 0;
    // When nothing was chosen, `given` stays 0 and the driver is not probed.
    if (chosen > 0)
    {
        GLuint probe = 0;
        glGenRenderbuffers(1, &probe);
        glBindRenderbuffer(GL_RENDERBUFFER, probe);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, chosen, GL_RGBA8, 1, 1);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &probe);
    }
    const char* why = IsSoftware(renderer) && !evenOnSoftware && asked > 1 ? ", a software renderer" : "";
    Log::Format("Multisampling: {0} samples asked for, {1} given ({2}{3})", std::max(asked, 0), given,
                renderer, why);
    return given;
}

} // namespace engine
