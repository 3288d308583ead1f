#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links (Box2D, FreeType, libcurl's URL parser) from
# Debian's source packages into build/web-deps/prefix, once, and GoogleTest for its tests. The
# sources come through a private sources list, so the machine's apt configuration is left alone.
# Stamps naming the versions make later runs free.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
prefix="$root/prefix"
stamp="$prefix/.built"
want="box2d freetype curl"
# Header-only libraries come from the machine's Debian packages, copied (each time, it is quick) so
# that the cross build never searches the host's include folder.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb /usr/include/hwy "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/glm "$prefix/share/cmake/"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-8}"

configure() {
  emcmake cmake -G Ninja -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "${@:3}" >/dev/null
  cmake --build "$2" -j "$jobs" >/dev/null
  cmake --install "$2" >/dev/null
}

# GoogleTest for the renderer's tests under node, from the sources Debian's googletest package
# installs (single-threaded, as the build is), with its own stamp.
# Its exceptions are WebAssembly's own, as the game's are (cmake/Web.cmake).
gtest_stamp="$prefix/.built-gtest"
gtest_want="$(dpkg-query -W -f '${Version}' googletest) wasm-exceptions"
if [ ! -f "$gtest_stamp" ] || [ "$(cat "$gtest_stamp")" != "$gtest_want" ]; then
  rm -rf "$root/build-gtest"
  configure /usr/src/googletest "$root/build-gtest" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS="-O2 -fwasm-exceptions"
  echo "$gtest_want" >"$gtest_stamp"
fi

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$root/src"
# The source packages come from the archive this machine's own apt configuration names for bookworm.
archive=$(apt-get indextargets --format '$(REPO_URI)|$(RELEASE)' 'Created-By: Packages' | sed -n 's/|bookworm$//p' | head -n 1)
if [ -z "$archive" ]; then
  echo "web-deps: no bookworm archive in the apt configuration" >&2
  exit 1
fi
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -q update >/dev/null
(cd "$root/src" && rm -rf ./*/ && apt-get "${apt_opts[@]}" -q source box2d freetype curl >/dev/null 2>&1)

box2d_src=$(find "$root/src" -maxdepth 1 -type d -name 'box2d-*' | head -1)
configure "$box2d_src" "$root/build-box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF

freetype_src=$(find "$root/src" -maxdepth 1 -type d -name 'freetype-*' | head -1)
configure "$freetype_src" "$root/build-freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF

# Only curl's URL parser is used (the page fetches with the browser), so it is built without
# TLS, compression or any protocol beyond HTTP; this keeps one URL policy for both builds.
curl_src=$(find "$root/src" -maxdepth 1 -type d -name 'curl-*' | head -1)
configure "$curl_src" "$root/build-curl" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
  -DHTTP_ONLY=ON -DCURL_ENABLE_SSL=OFF -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
  -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_NGHTTP2=OFF \
  -DENABLE_THREADED_RESOLVER=OFF -DENABLE_UNIX_SOCKETS=OFF -DCURL_DISABLE_COOKIES=ON -DENABLE_IPV6=ON

echo "$want" >"$stamp"
echo "web dependencies built into $prefix"
