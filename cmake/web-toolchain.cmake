# The web build: Emscripten's own toolchain, with the package search rooted in
# the prefix of wasm libraries that web/build-deps.sh makes.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE _em_root OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _em_root)
  message(FATAL_ERROR "emscripten not found (em-config EMSCRIPTEN_ROOT)")
endif()
include(${_em_root}/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{CRANKLET_WASM_PREFIX})
  set(CRANKLET_WASM_PREFIX $ENV{CRANKLET_WASM_PREFIX})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(CRANKLET_WASM_PREFIX $ENV{XDG_CACHE_HOME}/cranklet-wasm/prefix)
else()
  set(CRANKLET_WASM_PREFIX $ENV{HOME}/.cache/cranklet-wasm/prefix)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${CRANKLET_WASM_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${CRANKLET_WASM_PREFIX})
# Emscripten's sysroot has an SDL2 package of its own that pulls its ports;
# ours is the one to use.
set(SDL2_DIR ${CRANKLET_WASM_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built for wasm")
