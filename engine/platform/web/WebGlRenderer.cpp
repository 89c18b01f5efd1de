/*
 * Names the graphics hardware behind the current WebGL context, unmasked where the browser allows
 * it.
 */
#include "engine/render/GlPlatform.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine
{
namespace
{

EM_JS(char*, UnmaskedRendererName, (), {
    var gl = GLctx;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    return allocateUTF8(String(name || 'an unnamed renderer'));
});

} // namespace

std::string RendererName()
{
    char* name = UnmaskedRendererName();
    std::string text(name);
    // allocateUTF8 takes its memory from malloc; text holds its own copy.
    std::free(name);
    return text;
}

} // namespace engine
