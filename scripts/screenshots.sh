#!/usr/bin/env bash
# Screenshots of the player playing its demo (with the on-screen display and subtitles) in every
# shipped skin and in the built-in pack 0 and the English pack, taken under xvfb-run, plus two at
# 200 % scale, the audio-effects page (with xdotool), and the options dialog's nine pages in
# packs 0, 1 and English. Writes docs/screenshots/*.png. Needs a build (scripts/setup.sh).
#
#   xvfb-run -a -s "-screen 0 2560x2048x24" scripts/screenshots.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/docs/screenshots"
program="$here/build/stage/bin/korvanedvd"
mkdir -p "$out"

runtime=$(mktemp -d /tmp/kv-shots-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_SERVER="unix:$runtime/pulse/native"
mkdir -p "$PULSE_RUNTIME_PATH"
pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit --use-pid-file=yes -n \
  --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
  --load="module-null-sink sink_name=shots norewinds=1" --load=module-always-sink >/dev/null 2>&1
trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$runtime"' EXIT

# shot <file> <skin> <language id> <scale>
shot() {
  local file=$1 skin=$2 language=$3 scale=$4
  local config="$runtime/config-$RANDOM"
  mkdir -p "$config/KorvaneDVD"
  printf '[Appearance]\nSkinName@Simple@String@0=%s\nLanguageID@Simple@Integer@0=%s\n' "$skin" "$language" \
    >"$config/KorvaneDVD/KorvaneDVD-cn.ini"
  XDG_CONFIG_HOME="$config" QT_SCALE_FACTOR="$scale" "$program" --demo >"$runtime/player.log" 2>&1 &
  local pid=$!
  sleep 2.6  # the first cue and the start message are on screen
  # Where the player places its windows on the 2560 x 2048 screen (logical pixels at this scale):
  # the main window 600 x 450 centred and raised by a twelfth, the control panel below it.
  local sw=$((2560 / scale)) sh=$((2048 / scale))
  local mx=$(((sw - 600) / 2)) my=$(((sh - 450) / 2 - sh / 12))
  local w=$((640 * scale)) h=$((640 * scale)) x=$(((mx - 20) * scale)) y=$(((my - 20) * scale))
  ffmpeg -v error -y -f x11grab -video_size "${w}x${h}" -i "$DISPLAY+$x,$y" -frames:v 1 "$out/$file"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$out/$file"
}

# audio_shot <file> <language id> <scrolled>: the audio-effects page (side panel page 4) with
# "Rock" on and the speaker mode 5.1, at its top, or scrolled down to the equaliser by dragging
# the page's scroll bar (xdotool).
audio_shot() {
  local file=$1 language=$2 scrolled=$3
  local config="$runtime/config-$RANDOM"
  mkdir -p "$config/KorvaneDVD"
  printf '[Appearance]\nLanguageID@Simple@Integer@0=%s\n[LeftPanel]\nPageIndex@Simple@Integer@0=4\n[Audio Effects]\nEQON@Simple@Identifier@0=true\nPresetID@Simple@Integer@0=14\nOutput@Simple@Integer@0=4\n' \
    "$language" >"$config/KorvaneDVD/KorvaneDVD-cn.ini"
  XDG_CONFIG_HOME="$config" "$program" --demo >"$runtime/player.log" 2>&1 &
  local pid=$!
  sleep 2.6
  local mx=$(((2560 - 600) / 2)) my=$(((2048 - 450) / 2 - 2048 / 12))
  if [ "$scrolled" = 1 ]; then
    xdotool mousemove $((mx + 571)) $((my + 115)) mousedown 1 mousemove $((mx + 571)) $((my + 225)) \
      mousemove $((mx + 571)) $((my + 295)) mouseup 1
    sleep 0.4
  fi
  xdotool mousemove 10 10  # the pointer out of the picture
  ffmpeg -v error -y -f x11grab -video_size 620x620 -i "$DISPLAY+$((mx - 10)),$((my - 10))" \
    -frames:v 1 "$out/$file"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$out/$file"
}

shot player-standard-zh.png 标准界面 0 1
shot player-standard-en.png 标准界面 2 1
shot player-crystal-zh.png 蓝色水晶 0 1
shot player-crystal-en.png 蓝色水晶 2 1
shot player-phoenix-zh.png 浴火凤凰 0 1
shot player-phoenix-en.png 浴火凤凰 2 1
shot player-standard-zh-200.png 标准界面 0 2
shot player-phoenix-en-200.png 浴火凤凰 2 2
if command -v xdotool >/dev/null; then
  audio_shot audio-page-en.png 2 0
  audio_shot audio-page-eq-en.png 2 1
  audio_shot audio-page-eq-zh.png 0 1
else
  echo "xdotool missing: no audio page screenshots" >&2
fi

# The options dialog's pages, grabbed from the program's windows (the dialog itself, no frame).
shots="$here/build/tests/app/window/kv_app_options_screenshots"
if [ -x "$shots" ]; then
  KV_SCREENSHOTS_DIR="$out" KORVANEDVD_ROOT="$here/build/stage" QT_QPA_PLATFORM=xcb \
    GST_REGISTRY_FORK=no KORVANEDVD_AUDIO_SINK=fakesink "$shots" >"$runtime/options.log" 2>&1 ||
    { cat "$runtime/options.log" >&2; exit 1; }
  ls "$out"/options-*.png
else
  echo "no $shots: no options dialog screenshots" >&2
fi
