#!/usr/bin/env bash
# Builds the Debian package with Debian's own tools (debian/), checks it with
# lintian, installs it and starts what it installed. The package is built in a
# copy of the tree, so the source tree stays clean. Environment:
#   PACKAGE_DIR  where the copy is made and the package written (default: /tmp/orfe-package);
#                the same folder every time, so that the compiler cache finds its objects
# The package is removed again at the end, unless it was installed before.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "package: run as root, or install sudo" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive

# The packaging tools, then what debian/control says the build needs.
tools=(debhelper lintian dpkg-dev fakeroot man-db desktop-file-utils)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=false
if [ ${#missing[@]} -ne 0 ]; then
  $SUDO apt-get update -q
  updated=true
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! dpkg-checkbuilddeps debian/control 2>/dev/null; then
  $updated || $SUDO apt-get update -q
  $SUDO apt-get build-dep -y -q --no-install-recommends "$root"
fi

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
work=${PACKAGE_DIR:-/tmp/orfe-package}
src=$work/orfe-$version
rm -rf "$work"
mkdir -p "$src"
# The files of the tree, committed or not, without build folders and what git ignores.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi

# The compiler cache of scripts/compiler-cache.sh, through CMake's launcher variables;
# its folder is named, as debhelper gives the build a home of its own.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1
fi

echo "package: building orfe $version in $src"
start=$SECONDS
(cd "$src" && dpkg-buildpackage -b -us -uc -J"$(nproc)") >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  echo "package: dpkg-buildpackage failed (log: $work/build.log)" >&2
  exit 1
}
deb=$work/orfe_${version}_$arch.deb
echo "package: $(basename "$deb") built in $((SECONDS - start)) s"

# Every tag lintian finds is shown, with its explanation; an error fails the script
# (README, "Installing the package", says what lintian reports and why).
echo "package: lintian"
lintian --info --display-info --fail-on error "$work/orfe_${version}_$arch.changes"

# The package installs with its dependencies, and what it installed starts.
was_installed=false
dpkg-query -W -f='${Status}' orfe 2>/dev/null | grep -q "install ok installed" && was_installed=true
$SUDO apt-get install -y -q --no-install-recommends "$deb"
scratch=$(mktemp -d)
cleanup() {
  rm -rf "$scratch"
  $was_installed || $SUDO apt-get remove -y -q orfe >/dev/null
}
trap cleanup EXIT

orfe-analyze --help >/dev/null
orfe-scale --help >/dev/null
orfe-piano --help >/dev/null
orfe-scale /usr/share/orfe/scales/*.scl >/dev/null
for page in orfe orfe-analyze orfe-scale orfe-piano; do man -w "$page" >/dev/null; done
desktop-file-validate /usr/share/applications/io.github.orfeon.Orfeon.desktop
test -x /usr/bin/orfe

# The tuner, without a display (Qt's offscreen platform) and with no sound server
# to find: it must come up, load its catalogue from the installed folder, keep
# running, and end with status 0 on SIGTERM.
mkdir -m 700 "$scratch/runtime"
echo "autospawn = no" >"$scratch/pulse-client.conf"
XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime \
  QT_QPA_PLATFORM=offscreen LANG=C LC_ALL=C JACK_NO_START_SERVER=1 PULSE_CLIENTCONFIG=$scratch/pulse-client.conf \
  orfe >"$scratch/out" 2>&1 &
pid=$!
for _ in $(seq 300); do
  grep -q "INFO: Loading ORFE translation file" "$scratch/out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -qx "INFO: Loading ORFE translation file: orfe_C in /usr/share/orfe/translations" "$scratch/out" || {
  cat "$scratch/out"
  echo "package: the installed tuner did not start as expected" >&2
  exit 1
}
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$scratch/out"; echo "package: the installed tuner stopped by itself" >&2; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/out"; echo "package: the installed tuner ended with status $status" >&2; exit 1; }
echo "package: $deb installs, and orfe, orfe-analyze, orfe-scale and orfe-piano start"
