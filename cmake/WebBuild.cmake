# The browser build (Emscripten). Debian's Emscripten has a frozen package
# cache, so nothing comes from its ports: the page talks to the browser through
# emscripten/html5.h and WebGL 2, and the libraries it uses are the header-only
# ones (glm, nlohmann-json, fmt, stb), reached through a folder of their own
# because the system include folder itself would shadow the wasm C library.
#
# What this Emscripten's libc++ lacks is filled in by the headers in
# engine/platform/web/compat, which only this build sees.
set(STARBADGE_BUILD_RENDER OFF)
set(STARBADGE_BUILD_BENCH OFF)
set(STARBADGE_ASSET_DIR "/assets")

set(WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/header-only")
file(MAKE_DIRECTORY "${WEB_INCLUDE_DIR}")
foreach(folder glm nlohmann fmt stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "The web build needs /usr/include/${folder} (scripts/setup installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${WEB_INCLUDE_DIR}/${folder}" SYMBOLIC)
endforeach()

add_library(starbadge_web_headers INTERFACE)
target_include_directories(starbadge_web_headers SYSTEM INTERFACE
  "${CMAKE_SOURCE_DIR}/engine/platform/web/compat" "${WEB_INCLUDE_DIR}")
target_compile_definitions(starbadge_web_headers INTERFACE FMT_HEADER_ONLY=1 STARBADGE_WEB=1)
# Coroutines' symmetric transfer is a required tail call: clang refuses it without -mtail-call. Only
# those: clang 14's own tail calls of a function taking a struct by value (a std::string_view) hand
# the callee a pointer into the frame the tail call just freed (a log line printed its own format
# string in place of its argument). -fno-optimize-sibling-calls leaves the required ones alone.
target_compile_options(starbadge_web_headers INTERFACE -mtail-call -fno-optimize-sibling-calls -fexceptions)
# clang 14 speaks of warnings g++ has no quarrel with: the experimental coroutine names are the only
# ones this libc++ has; typeid of an expression with side effects is intended (as in the fuzz build);
# a constant captured by a lambda is needless to clang but needed by g++.
target_compile_options(starbadge_web_headers INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-potentially-evaluated-expression -Wno-unused-lambda-capture)
target_link_options(starbadge_web_headers INTERFACE -mtail-call -fexceptions)
foreach(name glm::glm nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)
  add_library(${name} ALIAS starbadge_web_headers)
endforeach()

# Sources with a browser form of their own in engine/platform/web.
set(STARBADGE_WEB_REPLACED_SOURCES "/engine/core/AnalyticsWorkers\\.cpp$")
set(STARBADGE_WEB_ENGINE_SOURCES "${CMAKE_SOURCE_DIR}/engine/platform/web/AnalyticsOnEventLoop.cpp")

set(STARBADGE_WEB_DATA_DIR "/data" CACHE STRING "Where the page mounts IndexedDB for the player's data")

function(starbadge_web_page)
  file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/*.cpp)
  # The desktop window and its loop stay desktop-only; the frame itself is shared.
  list(FILTER RENDER_SOURCES EXCLUDE REGEX "/engine/render/(Window|FrontEnd)\\.cpp$")
  file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/web/*.cpp
    ${CMAKE_SOURCE_DIR}/engine/audio/openal/*.cpp)
  list(REMOVE_ITEM WEB_SOURCES ${STARBADGE_WEB_ENGINE_SOURCES})
  add_library(sb_render STATIC ${RENDER_SOURCES} ${WEB_SOURCES})
  target_link_libraries(sb_render PUBLIC sb_engine)

  file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
  list(FILTER APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
  add_executable(starbadge ${APP_SOURCES} ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
  target_link_libraries(starbadge PRIVATE sb_game sb_render sb_engine)
  target_compile_definitions(starbadge PRIVATE STARBADGE_HAVE_RENDER=1
    STARBADGE_WEB_DATA_DIR="${STARBADGE_WEB_DATA_DIR}")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(starbadge PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_starbadge_page_state,_starbadge_page_rect
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall
    -lidbfs.js
    # The browser's OpenAL (over Web Audio), which the same output code drives as OpenAL Soft.
    -lopenal
    "--pre-js=${CMAKE_SOURCE_DIR}/app/web/storage.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${font}@${font}")
  set_target_properties(starbadge PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  # The page is ours (Emscripten's HTML output goes through a minifier that fails here).
  add_custom_command(TARGET starbadge POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/app/web/index.html"
      "${CMAKE_BINARY_DIR}/index.html")
  set_property(TARGET starbadge APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/index.html"
    "${CMAKE_SOURCE_DIR}/app/web/storage.js")

  # The compat headers checked against the standard's contract, run under node by scripts/test.
  add_executable(starbadge_compat_check ${CMAKE_SOURCE_DIR}/tests/web/CompatCheck.cpp)
  target_link_libraries(starbadge_compat_check PRIVATE starbadge_web_headers)
  target_link_options(starbadge_compat_check PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
  set_target_properties(starbadge_compat_check PROPERTIES SUFFIX ".js")
endfunction()
