# Sourced by the start-up benchmarks (window_startup.sh, side_by_side.sh):
# a temporary directory $work, the first-frame probe built into it, and one
# Xvfb (1920 x 1080) for every run, so that its own start-up is not counted;
# all of them go when the script exits.
work="$(mktemp -d)"
xvfb=""
wm=""
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Builds $work/probe.so, starts Xvfb and sets display.
start_x_server() {
  gcc -shared -fPIC -O2 "$(dirname "${BASH_SOURCE[0]}")/first_frame_probe.c" -o "$work/probe.so" -ldl
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for ((i = 0; i < 500; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.01
  done
  display=":$(cat "$work/display")"
}

# Starts openbox on that server and gives it a second to take it over.
start_openbox() {
  DISPLAY="$display" openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
}
