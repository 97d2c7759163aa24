#!/usr/bin/env bash
# Playback CPU of korvanedvd with its effects neutral and with a preset on, as users run it:
# under Xvfb with Qt's xcb platform, audio into a fakesink that keeps the clock.
#
#   [RUNS=5] xvfb-run -a scripts/measure-effects-cpu.sh BUILD_DIR
#
# Plays a 10 s 1280x720 H.264 / AAC clip neutral, with the audio preset "Rock" (the equaliser
# on) and with the colour preset "Bright", and a 20 s AAC tone neutral and with "Rock",
# alternately RUNS times each, every play in a fresh settings folder; prints the
# steady CPU (user + system of all threads, sampled from 2 s after launch to 1 s before the end)
# per second of playback, and the medians. Run by hand, not by ctest.
set -eu
build=${1:-build}
player="$build/stage/bin/korvanedvd"
[ -x "$player" ] || { echo "no $player: build the korvanedvd target first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "run under xvfb-run (the xcb platform needs a display)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 10 -c:v libx264 -preset medium -pix_fmt yuv420p \
  -c:a aac -b:a 128k "$work/clip720p.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=f=440:sample_rate=48000 -ac 2 -t 20 \
  -c:a aac -b:a 128k "$work/tone.m4a"

exec python3 - "$player" "$work" "${RUNS:-5}" <<'PY'
import os, statistics, subprocess, sys, time

player, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
TICK = os.sysconf("SC_CLK_TCK")
ROCK = [40, 30, -30, -40, -20, 20, 40, 40, 40, 40]

def settings(folder, preset):
    os.makedirs(f"{folder}/config/KorvaneDVD", exist_ok=True)
    with open(f"{folder}/config/KorvaneDVD/KorvaneDVD-cn.ini", "w") as f:
        f.write("[Audio Effects]\n")
        if preset == "Rock":
            f.write("EQON@Simple@Identifier@0=true\nPresetID@Simple@Integer@0=14\n")
            for k, v in enumerate(ROCK):
                f.write(f"EQ{k}@Simple@Integer@0={v}\n")
        if preset == "Bright":
            f.write("[Video Effects]\nPresetID@Simple@Integer@0=3\n")

def cpu_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK

def play(media, seconds, preset, n):
    folder = f"{work}/home-{preset}-{n}"
    settings(folder, preset)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", KORVANEDVD_AUDIO_SINK="fakesink",
               XDG_CONFIG_HOME=f"{folder}/config", XDG_DATA_HOME=f"{folder}/data",
               XDG_CACHE_HOME=f"{folder}/cache")
    p = subprocess.Popen([player, "--play-and-exit", media], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    a = b = None
    while p.poll() is None:
        t = time.monotonic() - start
        try:
            if a is None and t >= 2.0:
                a = (t, cpu_of(p.pid))
            if a is not None and t <= seconds + 1.0:
                b = (t, cpu_of(p.pid))
        except OSError:
            pass
        time.sleep(0.05)
    if not a or not b or b[0] <= a[0]:
        return None
    return (b[1] - a[1]) / (b[0] - a[0])

for media, seconds, presets in ((f"{work}/clip720p.mp4", 10, ("neutral", "Rock", "Bright")),
                                (f"{work}/tone.m4a", 20, ("neutral", "Rock"))):
    figures = {p: [] for p in presets}
    for n in range(runs):
        for preset in presets:
            v = play(media, seconds, preset, n)
            if v is not None:
                figures[preset].append(v)
    name = os.path.basename(media)
    for preset in presets:
        vs = figures[preset]
        label = preset
        print(f"{name:14} {label:8} steady CPU s/s: " + " ".join(f"{v:.3f}" for v in vs) +
              (f"  median {statistics.median(vs):.3f}" if vs else ""))
PY
