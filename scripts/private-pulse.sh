# Sourced by run.sh and test.sh: start_private_pulse DIR SINK starts a PulseAudio daemon of our
# own with one null sink named SINK, its socket and files in DIR, and points PULSE_SERVER at it;
# it fails when the daemon does not start. stop_private_pulse ends it.
# As root a user-mode daemon needs explicit paths; norewinds=1 avoids a stall at every start.
start_private_pulse() {
  local dir=$1 sink=$2
  command -v pulseaudio >/dev/null || return 1
  mkdir -p "$dir"
  export PULSE_RUNTIME_PATH="$dir"
  export PULSE_SERVER="unix:$dir/native"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit \
    --use-pid-file=yes -n \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    --load="module-null-sink sink_name=$sink norewinds=1" \
    --load="module-always-sink" >"$dir/log" 2>&1
}

stop_private_pulse() {
  pulseaudio --kill >/dev/null 2>&1 || true
}
