# Shared build rules. Every source folder is one library made from the .cpp
# files it holds, so adding a file needs no edit of a CMakeLists.

set(CRANKLET_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

if(CRANKLET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CRANKLET_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# cranklet_library(NAME name DIR folder DEPS targets...)
# Builds cranklet_<name> from folder/*.cpp; the include root is src/, so code
# includes "platform/files.hpp", "model/catalog.hpp" and so on.
function(cranklet_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A folder that so far holds only headers still links like the others.
    set(srcs ${CMAKE_BINARY_DIR}/cranklet_empty.cpp)
    if(NOT EXISTS ${srcs})
      file(WRITE ${srcs} "// Placeholder so that a header-only folder is still a static library.\n")
    endif()
  endif()
  add_library(cranklet_${ARG_NAME} STATIC ${srcs})
  target_include_directories(cranklet_${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(cranklet_${ARG_NAME} PRIVATE ${CRANKLET_WARNINGS})
  target_link_libraries(cranklet_${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(DEFINED CRANKLET_WEB_DATA_ROOT)  # the page's packaged copy of the data
    target_compile_definitions(cranklet_${ARG_NAME} PUBLIC CRANKLET_SOURCE_ROOT="${CRANKLET_WEB_DATA_ROOT}")
  else()
    target_compile_definitions(cranklet_${ARG_NAME} PUBLIC CRANKLET_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# cranklet_test(NAME name DEPS targets...)
# One GoogleTest executable per test folder, from its *.cpp files.
function(cranklet_test)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${ARG_NAME} ${srcs})
  target_compile_options(test_${ARG_NAME} PRIVATE ${CRANKLET_WARNINGS})
  target_include_directories(test_${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(test_${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${ARG_NAME}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CRANKLET_SOURCE_ROOT=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
