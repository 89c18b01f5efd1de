#include "engine/platform/web/WebFrontEnd.h"

#include "engine/core/Log.h"
#include "engine/platform/web/WebFrameSource.h"
#include "engine/render/FrameLoop.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

namespace engine
{
namespace
{

struct PageLoop
{
    PageLoop(World& world, BrowserOptions settings)
        : options(std::move(settings)), source(options.canvas), loop(world, source, options.onBack), world(world)
    {
        source.SetOnHidden(options.onHidden);
    }

    BrowserOptions options;
    WebFrameSource source;
    FrameLoop loop;
    World& world;
};

EM_JS(void, ShowErrorOnPage, (const char* text), {
    if (typeof starbadgeShowError === 'function') {
        starbadgeShowError(UTF8ToString(text));
    }
});

// The page lives as long as the tab; nothing ends it but closing the tab.
std::unique_ptr<PageLoop> gPage;

void RunFrame(void* /*unused*/)
{
    const double start = emscripten_get_now();
    if (!gPage->loop.Frame())
    {
        // A page cannot quit; back from the home scene simply stays there.
        Log::Write("Back from the home scene: the page stays open");
    }
    if (gPage->options.finishFrames)
    {
        // WebGL's finish does not wait in every browser; reading a pixel back always does.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    if (gPage->options.afterFrame)
    {
        gPage->options.afterFrame(gPage->world, emscripten_get_now() - start);
    }
}

} // namespace

void ShowPageError(const std::string& text)
{
    Log::Write(text);
    ShowErrorOnPage(text.c_str());
}

bool StartInBrowser(World& world, BrowserOptions options)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer draws into its own target and multisamples it where that is cheap.
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context <= 0)
    {
        ShowPageError("This browser cannot show the game: it needs WebGL 2, which is turned off or missing "
                      "here. Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    gPage = std::make_unique<PageLoop>(world, std::move(options));
    // 0: the browser's own pace (requestAnimationFrame); false: return to the caller now.
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, EM_FALSE);
    return true;
}

} // namespace engine
