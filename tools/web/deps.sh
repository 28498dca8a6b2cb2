#!/usr/bin/env bash
# Builds the WebAssembly build's libraries into a cache folder once: Bullet from Debian's
# source package (compiled with emscripten), and the header-only libraries copied out of the
# system's include folder so the cross build never sees the host's headers.
# Prints the prefix folder.
set -euo pipefail

cache=$("$(dirname "$0")/cache-dir.sh")
prefix=$cache/prefix
stamp=$prefix/.done
mkdir -p "$cache"
# Two checkouts built at once share the cache: the second waits for the first to finish it.
exec 9>"$cache/.lock"
flock 9
if [[ -f $stamp ]]; then
  echo "$prefix"
  exit 0
fi

# A private apt set-up: deb-src entries for the suites the system already uses, so the system's
# own apt configuration stays as it is.
apt_dir=$cache/apt
mkdir -p "$apt_dir"/lists/partial "$apt_dir"/archives/partial "$apt_dir"/etc
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  sort -u | sed 's/^/deb-src /' >"$apt_dir"/etc/sources.list
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/etc/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Debug::NoLocking=1")
src=$cache/src
if [[ ! -d $src/bullet ]]; then
  apt-get "${apt_opts[@]}" -qq update >&2
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get "${apt_opts[@]}" -qq source --download-only bullet >&2 &&
    dpkg-source --no-check -x ./bullet_*.dsc bullet >&2)
fi

# Only the three libraries the physics needs.
emcmake cmake -S "$src/bullet" -B "$cache/bullet-build" -G Ninja >&2 \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
cmake --build "$cache/bullet-build" -j 4 --target LinearMath BulletCollision BulletDynamics >&2
mkdir -p "$prefix"/lib "$prefix"/include/bullet
for lib in LinearMath BulletCollision BulletDynamics; do
  cp "$(find "$cache/bullet-build" -name "lib$lib.a" | head -1)" "$prefix/lib/"
done
(cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/stb "$prefix/include/"
# stb's pictures and fonts, compiled as Debian's libstb is.
stb_build=$cache/stb-build
mkdir -p "$stb_build"
for part in image truetype; do
  printf '#define STB_%s_IMPLEMENTATION\n#include <stb/stb_%s.h>\n' "${part^^}" "$part" \
    >"$stb_build/stb_$part.c"
  emcc -O2 -I"$prefix/include" -c "$stb_build/stb_$part.c" -o "$stb_build/stb_$part.o"
done
emar rcs "$prefix/lib/libstb.a" "$stb_build"/stb_*.o
touch "$stamp"
echo "$prefix"
