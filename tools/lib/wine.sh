# Sourced by the shell tools that run Velkaron under Wine, after they have set $top: the Wine
# prefix they start from, a private virtual display, and the end of both.
# shellcheck shell=bash

# The prefix that tools/setup makes; the tools run on copies of it.
template_prefix=${VELKARON_WINEPREFIX:-$top/build/wineprefix}

# Wine's desktop-menu builder, which it starts on its own after file types are registered, only
# mirrors them onto the Linux desktop; one was seen still running, long after its prefix was gone.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts Xvfb on a display that it picks itself (-displayfd, so that no number is guessed) and
# exports DISPLAY. The display gets a session of its own, so that Ctrl+C reaches the tool, which
# ends it with end_wine_and_display; it is given closed the file descriptors named after the size.
# -noreset: by default Xvfb resets once its last client has left, and refuses a client that
# connects during the reset, such as an explorer.exe that Wine starts, which then has no display.
start_display() {
  local size=$1 fd number
  shift
  exec {fd}<> <(:)
  (
    for open in "$@"; do exec {open}>&-; done
    exec setsid Xvfb -displayfd "$fd" -screen 0 "$size" -nolisten tcp -noreset >/dev/null 2>&1
  ) &
  display_pid=$!
  read -r number <&"$fd"
  exec {fd}<&-
  export DISPLAY=:$number
}

# Wine's programs end before their display does, or each of them reports the lost connection.
# Each step may find nothing left to end; under set -e that would cut the rest short.
end_wine_and_display() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "${display_pid:-}" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
  fi
}
