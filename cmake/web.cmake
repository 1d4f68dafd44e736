# Web build specifics (Emscripten). Tests and benchmarks stay on the desktop;
# the browser test in tests/web drives the built page instead.
set(CRANKLET_TESTS OFF)
set(CRANKLET_BENCH OFF)
# The JSON toolkit turns the parser's exceptions into results, so they must
# be catchable in wasm too.
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat.hpp")
add_link_options(-fexceptions)
# The linker's JavaScript passes need Debian's node-acorn, which a Node.js
# from elsewhere does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# harfbuzz's package names the thread library (stubs in a build without
# threads).
find_package(Threads REQUIRED)
# Packaged data lives under this folder of the page's file system.
set(CRANKLET_WEB_DATA_ROOT /cranklet)

# Makes the program a page: cranklet.html + .js + .wasm + .data, the latter
# holding the game's content, pictures, sounds and the fonts it draws with.
function(cranklet_web_executable target)
  set(data)
  set(packaged ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/audio.js)
  foreach(dir content art audio/sfx)
    # A folder is packaged once it holds a file (the packager refuses empty
    # ones); a changed file relinks the page.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*)
    if(files)
      list(APPEND data "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${dir}@${CRANKLET_WEB_DATA_ROOT}/${dir}")
      list(APPEND packaged ${files})
    endif()
  endforeach()
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(face DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
    list(APPEND data "SHELL:--preload-file ${fonts}/${face}.ttf@${fonts}/${face}.ttf")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${packaged}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0  # Debian's packaging of the HTML minifier is broken
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/audio.js"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    ${data})
endfunction()

# The SDL libraries built static name their targets "-static"; the code links
# the plain names, as on the desktop.
function(cranklet_web_targets)
  foreach(lib SDL2 SDL2_ttf SDL2_image)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
      target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
  endforeach()
endfunction()
