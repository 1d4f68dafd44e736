#!/usr/bin/env bash
# Builds the WebAssembly libraries the web build links, from Debian's source
# packages of the very versions the desktop build uses, into one prefix in a
# cache folder outside the work tree. Emscripten's own ports download from
# outside, which this project never does.
#
#   bash web/build-deps.sh          prints the prefix on its last line
#
# Safe to repeat: each library leaves a stamp named after its version, and a
# second run builds nothing.
set -euo pipefail

CACHE=${CRANKLET_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cranklet-wasm}
PREFIX=$CACHE/prefix
RECIPE=1   # raise when a recipe below changes, so every library is rebuilt
JOBS=$(nproc)
mkdir -p "$CACHE/src" "$CACHE/build" "$CACHE/stamps" "$PREFIX/include" "$PREFIX/lib"
# Several checkouts share one cache: one builder at a time, the others wait
# and then find the stamps.
exec 9>"$CACHE/.lock"
flock 9

# Runs the queued compile commands side by side; fails if any of them did.
parallel() { printf '%s\0' "$@" | xargs -0 -P "$JOBS" -n 1 sh -c; }

as_root() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

# Source lists next to the binary ones, once.
enable_sources() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  local from=/etc/apt/sources.list.d/debian.sources
  if [ -f "$from" ]; then
    sed -E 's/^Types:.*/Types: deb-src/' "$from" | as_root tee /etc/apt/sources.list.d/cranklet-deb-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/cranklet-deb-src.list >/dev/null
  fi
  as_root apt-get update
}

# The source package and version behind an installed binary package.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

# fetch BINARY_PACKAGE -> sets SRC to the unpacked source folder, STAMP to its stamp
fetch() {
  local spec; spec=$(source_of "$1")
  local name=${spec%%=*} version=${spec#*=}
  local upstream=${version#*:}; upstream=${upstream%-*}
  STAMP=$CACHE/stamps/$name-$version-r$RECIPE
  SRC=$CACHE/src/$name-$upstream
  [ -f "$STAMP" ] && return 0
  if [ ! -d "$SRC" ]; then
    enable_sources
    # The exact version when the lists still hold it; a security update that
    # has since moved on keeps the same upstream version.
    # The exact version when the lists still hold it, else the nearest
    # listed one (a security update keeps the upstream version).
    local v
    for v in "$version" $(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -ru); do
      (cd "$CACHE/src" && apt-get source -qq --only-source "$name=$v" >/dev/null 2>&1) && break
    done
  fi
  [ -d "$SRC" ] || { echo "build-deps: no source folder $SRC" >&2; exit 1; }
}

cmake_lib() { # cmake_lib BINARY_PACKAGE [cmake options...]
  fetch "$1"; shift
  [ -f "$STAMP" ] && return 0
  local build=$CACHE/build/$(basename "$SRC")
  echo "build-deps: building $(basename "$SRC")"
  rm -rf "$build"
  emcmake cmake -S "$SRC" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >"$build.log" 2>&1 ||
    { tail -40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -40 "$build.log" >&2; exit 1; }
  touch "$STAMP"
}

start=$(date +%s)
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig

# A plain archive of zlib's sources: Debian's copy lacks the files its CMake
# script wants for other systems.
fetch zlib1g-dev
if [ ! -f "$STAMP" ]; then
  echo "build-deps: building $(basename "$SRC")"
  obj=$CACHE/build/zlib; rm -rf "$obj"; mkdir -p "$obj"
  [ -f "$SRC/zconf.h" ] || cp "$SRC/zconf.h.in" "$SRC/zconf.h"
  cmds=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    cmds+=("emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I'$SRC' -c '$SRC/$f.c' -o '$obj/$f.o'")
  done
  parallel "${cmds[@]}"
  rm -f "$PREFIX/lib/libz.a"; emar rcs "$PREFIX/lib/libz.a" "$obj"/*.o
  cp "$SRC/zlib.h" "$SRC/zconf.h" "$PREFIX/include/"
  touch "$STAMP"
fi
cmake_lib libpng-dev -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
cmake_lib libfreetype-dev -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
cmake_lib libharfbuzz-dev -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GOBJECT=OFF
cmake_lib libsdl2-dev -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
cmake_lib libsdl2-ttf-dev -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
cmake_lib libwebp-dev -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_ENABLE_SIMD=OFF
cmake_lib libsdl2-image-dev -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmake_lib libbox2d-dev -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF

# Dear ImGui has no build system of its own: its few sources make one archive.
fetch libimgui-dev
if [ ! -f "$STAMP" ]; then
  echo "build-deps: building $(basename "$SRC")"
  obj=$CACHE/build/imgui; rm -rf "$obj"; mkdir -p "$obj" "$PREFIX/include/imgui"
  cmds=()
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    cmds+=("em++ -O2 -std=c++17 -I'$SRC' -c '$SRC/$f.cpp' -o '$obj/$f.o'")
  done
  parallel "${cmds[@]}"
  rm -f "$PREFIX/lib/libimgui.a"
  emar rcs "$PREFIX/lib/libimgui.a" "$obj"/*.o
  cp "$SRC"/imgui.h "$SRC"/imconfig.h "$SRC"/imgui_internal.h "$SRC"/imstb_*.h "$PREFIX/include/imgui/"
  touch "$STAMP"
fi

# Header-only libraries come straight from the system's headers, copied so
# that the cross build's package search (rooted in the prefix) finds them.
if [ ! -f "$PREFIX/include/nlohmann/json.hpp" ] || [ ! -d "$PREFIX/include/stb" ]; then
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  mkdir -p "$PREFIX/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  cp -r /usr/include/stb "$PREFIX/include/"
fi

# Debian's libstb is the implementations of the stb headers, one object each
# (an archive, so a program that defines one itself does not clash with it).
# stb_vorbis.h holds its implementation unless told it is included as a header.
STB_PARTS="image:IMAGE image_write:IMAGE_WRITE rect_pack:RECT_PACK truetype:TRUETYPE vorbis:VORBIS"
STB_STAMP=$CACHE/stamps/stb-$(echo "$STB_PARTS" | md5sum | cut -c1-8)-r$RECIPE
if [ ! -f "$STB_STAMP" ]; then
  echo "build-deps: building stb"
  obj=$CACHE/build/stb; rm -rf "$obj"; mkdir -p "$obj"
  cmds=()
  for f in $STB_PARTS; do
    printf '#define STB_%s_IMPLEMENTATION\n#include <stb/stb_%s.h>\n' "${f#*:}" "${f%%:*}" >"$obj/${f%%:*}.c"
    cmds+=("emcc -O2 -I'$PREFIX/include' -c '$obj/${f%%:*}.c' -o '$obj/${f%%:*}.o'")
  done
  parallel "${cmds[@]}"
  rm -f "$PREFIX/lib/libstb.a"; emar rcs "$PREFIX/lib/libstb.a" "$obj"/*.o
  touch "$STB_STAMP"
fi

echo "build-deps: ready in $(( $(date +%s) - start )) s"
echo "$PREFIX"
