#!/usr/bin/env bash
# Builds the libraries the web game links, for emscripten, from Debian's own source packages, into
# a cache folder outside the tree: SDL2, SDL2_image (stb_image inside), SDL2_mixer (dr_mp3 and
# stb_vorbis inside), pugixml, libdeflate, zlib; nlohmann-json's headers come from the Debian
# package. Each library is built once; a stamp naming its source version and the compiler keeps it.
# Usage: scripts/web-deps.sh   (prints the folder the libraries are installed in)
# GLIMMER_WEB_CACHE overrides the cache folder (default ~/.cache/glimmer-fete/web).
set -euo pipefail
cache="${GLIMMER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmer-fete/web}"
jobs="${GLIMMER_WEB_JOBS:-8}"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"
prefix="$cache/prefix"
mkdir -p "$prefix/lib" "$prefix/include" "$cache/src" "$cache/build"
# Debian's emscripten needs Debian's node modules when another node comes first on PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emversion="$(emcc --version | head -n 1)"

# Source packages (Debian 12) and the versions built from them.
packages=(libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-mixer=2.6.2+dfsg-2 pugixml=1.13-0.2
  libdeflate=1.14-1 zlib=1:1.2.13.dfsg-1)

say() { echo "web-deps: $*" >&2; }

# apt-get with its own deb-src list and package lists inside the cache: the system's apt set-up stays as it is.
apt_src() {
  apt-get -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$cache/apt/sources" \
    -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache" -o "APT::Sandbox::User=root" "$@"
}

fetch_sources() {
  local missing=() p
  for p in "${packages[@]}"; do
    ls -d "$cache/src/${p%%=*}_"*.dsc >/dev/null 2>&1 || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return
  mkdir -p "$cache/apt/sources" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  # The machine's own package sources, as source-package sources.
  rm -f "$cache/apt/sources/"*
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$cache/apt/sources/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$cache/apt/sources/$(basename "$f")"
  done
  say "fetching ${missing[*]}"
  # A source without source packages (a third party's) fails its part of the update; what the
  # build needs comes from Debian's, and `source` below says so if it does not.
  apt_src update -qq || say "some package sources had no source packages (see above)"
  (cd "$cache/src" && apt_src source -qq --only-source "${missing[@]}" >/dev/null)
}

# The unpacked source folder of a package.
source_dir() { find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# True when `name` was built from this version with this compiler; marks it built after build().
stamp_ok() { [ -f "$cache/build/$1.stamp" ] && [ "$(cat "$cache/build/$1.stamp")" = "$2 $emversion" ]; }
stamp() { echo "$2 $emversion" >"$cache/build/$1.stamp"; }

build_sdl2() {
  local src out="$cache/build/sdl2"
  src="$(source_dir libsdl2)"
  rm -rf "$out" && mkdir -p "$out"
  # SDL's configure runs some 300 checks, a compiler start each; their results are kept for the next build.
  (cd "$out" && emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --cache-file="$cache/build/sdl2-configure.cache" --disable-shared --enable-static --disable-assembly \
    --disable-pthreads --disable-cpuinfo CFLAGS=-O2 >configure.log 2>&1 &&
    emmake make -j"$jobs" >make.log 2>&1 && emmake make install >install.log 2>&1)
}

cmake_build() { # name source-dir cmake-options...
  local name="$1" src="$2" out="$cache/build/$1"
  shift 2
  rm -rf "$out"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" \
    >"$cache/build/$name.configure.log" 2>&1
  cmake --build "$out" -j"$jobs" >"$cache/build/$name.build.log" 2>&1
  cmake --install "$out" >"$cache/build/$name.install.log" 2>&1
}

build_sdl2_image() {
  cmake_build sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF
}

build_sdl2_mixer() {
  cmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

build_pugixml() { cmake_build pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF; }

build_libdeflate() {
  local src out="$cache/build/libdeflate"
  src="$(source_dir libdeflate)"
  rm -rf "$out" && cp -r "$src" "$out"
  (cd "$out" && emmake make -j"$jobs" CC=emcc AR=emar CFLAGS=-O2 libdeflate.a >make.log 2>&1)
  cp "$out/libdeflate.a" "$prefix/lib/" && cp "$out/libdeflate.h" "$prefix/include/"
}

build_zlib() {
  local src out="$cache/build/zlib"
  src="$(source_dir zlib)"
  rm -rf "$out" && cp -r "$src" "$out"
  (cd "$out" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
    emmake make -j"$jobs" libz.a >make.log 2>&1 && emmake make install >install.log 2>&1)
}

fetch_sources
for p in "${packages[@]}"; do
  name="${p%%=*}"
  version="${p#*=}"
  step="$name"
  case "$name" in
  libsdl2) step=sdl2 ;; libsdl2-image) step=sdl2_image ;; libsdl2-mixer) step=sdl2_mixer ;;
  esac
  stamp_ok "$step" "$version" && continue
  say "building $name $version"
  start=$SECONDS
  if ! "build_$step"; then
    say "building $name failed; its logs are in $cache/build/"
    exit 1
  fi
  stamp "$step" "$version"
  say "built $name in $((SECONDS - start)) s"
done

# Header-only: the Debian package's headers, copied so the compiler's own system folders stay out.
if [ ! -f "$prefix/include/nlohmann/json.hpp" ]; then
  [ -f /usr/include/nlohmann/json.hpp ] || { say "nlohmann-json3-dev is not installed"; exit 1; }
  cp -r /usr/include/nlohmann "$prefix/include/"
fi
echo "$prefix"
