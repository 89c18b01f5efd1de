#pragma once
// Where the renderer's two platforms differ: the desktop's OpenGL 3.3 core
// (through libepoxy) and the browser's WebGL 2, which is OpenGL ES 3.0. The
// renderer uses only what both have; shaders are written once, without a
// version line, and ShaderProgram puts this platform's header in front.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine
{

// The name of the GPU or rasteriser behind the current context. A browser answers GL_RENDERER
// with its own name ("WebKit WebGL") and tells the real one through an extension.
std::string RendererName();

// How far the ground grid is pushed back (glPolygonOffset factor, units) so shapes lying on it win
// the depth test. Browsers' WebGL over ANGLE (SwiftShader among them) gives the same numbers a
// smaller push than the desktop's drivers, and the field's own plane, a hundredth of a unit below
// the grid, lost to it in bands.
#if defined(__EMSCRIPTEN__)
inline constexpr float kGroundPushFactor = 4.0f;
inline constexpr float kGroundPushUnits = 16.0f;
#else
inline constexpr float kGroundPushFactor = 1.0f;
inline constexpr float kGroundPushUnits = 4.0f;
#endif

#if defined(__EMSCRIPTEN__)
// ES has no default precision for floats in fragment shaders; highp everywhere matches the desktop.
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

} // namespace engine
