#!/usr/bin/env bash
# Builds the Android package: build-apk.sh PROJECT_DIR OUTPUT_APK
#
# The project service runs this as its --apk-command. An Android package
# needs the Android NDK (ANDROID_NDK_HOME), an SDK (ANDROID_SDK_ROOT) with a
# platform's android.jar and the build tools (d8, aapt2, zipalign,
# apksigner), a JDK, and every native library the game links, cross-built
# for each ABI. Debian 12 carries none of the NDK, the SDK platform, d8 or
# aapt2, so what is missing is named and the script stops with status 1.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: build-apk.sh PROJECT_DIR OUTPUT_APK" >&2
  exit 2
fi

missing=()
if [ -z "${ANDROID_NDK_HOME:-}" ]; then
  missing+=("ANDROID_NDK_HOME is not set (the Android NDK's folder)")
elif [ ! -f "$ANDROID_NDK_HOME/build/cmake/android.toolchain.cmake" ]; then
  missing+=("ANDROID_NDK_HOME=$ANDROID_NDK_HOME has no build/cmake/android.toolchain.cmake")
fi
if [ -z "${ANDROID_SDK_ROOT:-}" ]; then
  missing+=("ANDROID_SDK_ROOT is not set (the Android SDK's folder)")
else
  compgen -G "$ANDROID_SDK_ROOT/platforms/android-*/android.jar" >/dev/null ||
    missing+=("ANDROID_SDK_ROOT=$ANDROID_SDK_ROOT has no platforms/android-*/android.jar")
  for tool in d8 aapt2 zipalign apksigner; do
    compgen -G "$ANDROID_SDK_ROOT/build-tools/*/$tool" >/dev/null ||
      missing+=("ANDROID_SDK_ROOT=$ANDROID_SDK_ROOT has no build-tools/*/$tool")
  done
fi
command -v javac >/dev/null 2>&1 || missing+=("javac (a JDK) is not on PATH")

if [ ${#missing[@]} -gt 0 ]; then
  echo "Cannot build the Android package; missing:" >&2
  for m in "${missing[@]}"; do echo "  - $m" >&2; done
  exit 1
fi

# Every tool is there, but the packaging itself (the cross-built native
# libraries per ABI, the Java glue, the manifest and the signing) is not
# written yet.
echo "The Android tools are present, but this project's packaging steps are not written yet." >&2
exit 1
