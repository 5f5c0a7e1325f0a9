# Shared by the scripts: build folders, configuring, a virtual display and the
# Wine server. Source it; it cleans up what it started when the script exits.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
build=${KALVITREX_BUILD:-$root/build}
jobs=${KALVITREX_JOBS:-$(nproc)}
export WINEPREFIX="$build/win32/wineprefix"
export WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="

configure() {   # configure DIR [cmake args...]
  local dir=$1; shift
  [ -f "$build/$dir/build.ninja" ] && return 0
  mkdir -p "$build"
  cmake -S "$root" -B "$build/$dir" -G Ninja "$@" >"$build/$dir.configure.log" 2>&1 \
    || { echo "configure of $dir failed, see $build/$dir.configure.log" >&2; return 1; }
}

configure_all() {
  mkdir -p "$build"
  configure native -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  configure asan -DCMAKE_BUILD_TYPE=Debug -DKALVITREX_SANITIZE=ON &&
  configure win32 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
}

_started_xvfb=
_started_wineserver=
cleanup() {
  if [ -n "$_started_wineserver" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$_started_xvfb" ]; then kill "$_started_xvfb" 2>/dev/null || true; wait "$_started_xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Starts Xvfb on a free display when no display is set.
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  _started_xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

# Keeps one Wine server for the whole run, so that each program starts fast.
start_wineserver() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
  fi
  # Wine draws the caption buttons' symbols with the Marlett font, which
  # fonts-wine ships but a new prefix does not find: without it they show as
  # the letters "0", "1" and "r".
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  # Every program runs inside one virtual desktop: windows get frames and
  # captions without a window manager, and hiding or destroying a window
  # does not wait for a window manager that is not there.
  if ! grep -q '"Desktop"="Default"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
  fi
  wineserver -p >/dev/null 2>&1 && _started_wineserver=1
  # Start Wine's background services now, with no inherited output: started
  # by the first test instead, they would hold CTest's pipes open.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
