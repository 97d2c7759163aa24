#!/bin/sh
# The real-window mode of scripts/measure-performance.sh (MODE=window; see there): korvanedvd,
# gst-play-1.0 and mpv side by side in X windows under Xvfb, sound into a private PulseAudio
# null sink, each started and watched alike by first-picture.c. Run by hand, never by ctest:
#   [RUNS=n] scripts/perf/measure-window.sh BUILD_DIR [DVD_FOLDER]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
dvd=${2:-}
player="$build/stage/bin/korvanedvd"
[ -x "$player" ] || { echo "no $player: build the korvanedvd target first" >&2; exit 1; }

# What the measurement needs beyond the project's own packages.
missing=""
command -v mpv >/dev/null || missing="$missing mpv"
command -v xvfb-run >/dev/null || missing="$missing xvfb xauth"
[ -f /usr/include/X11/extensions/Xdamage.h ] || missing="$missing libxdamage-dev"
[ -f /usr/include/X11/Xlib.h ] || missing="$missing libx11-dev"
command -v gst-play-1.0 >/dev/null || missing="$missing gstreamer1.0-plugins-base-apps"
if [ -n "$missing" ]; then
  echo "measure: installing$missing" >&2
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends $missing
fi

# One X server for the whole run, large enough for the full-screen case.
if [ -z "${KV_MEASURE_IN_XVFB:-}" ]; then
  KV_MEASURE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$build" "$dvd"
fi

work=$(mktemp -d)
runtime="$work/run"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
# shellcheck source=../private-pulse.sh
. "$here/../private-pulse.sh"
start_private_pulse "$runtime/pulse" kvmeasure || { echo "PulseAudio did not start" >&2; exit 1; }
trap 'stop_private_pulse; rm -rf "$work"' EXIT

cc -O2 -o "$work/first-picture" "$here/first-picture.c" -lX11 -lXdamage

# The clip of the offscreen mode with a pure green band over its left third: the marker the
# first picture is found by.
band="drawbox=x=0:y=0:w=iw/3:h=ih:color=0x00FF00:t=fill"
clip="$work/clip720p.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 10 -vf "$band" -c:v libx264 -preset medium \
  -pix_fmt yuv420p -c:a aac -b:a 128k "$clip"
if [ -z "$dvd" ]; then
  dvd="$work/dvd30"
  "$here/make-dvd-title.sh" "$dvd" "$work" "$band"
fi

python3 - "$player" "$clip" "$work" "$dvd" "${RUNS:-3}" <<'PY'
import json, os, statistics, subprocess, sys, threading, time

player, clip, work, dvd, runs = sys.argv[1:6]
runs = max(1, int(runs))
watcher = os.path.join(work, "first-picture")
TICK = os.sysconf("SC_CLK_TCK")

def media_seconds(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                          "default=nw=1:nk=1", path], capture_output=True, text=True).stdout
    return float(out.strip() or 0)

def cpu_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK

def child_of(pid):
    """The player the watcher forked."""
    for _ in range(200):
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                kids = f.read().split()
            if kids:
                return int(kids[0])
        except OSError:
            return None
        time.sleep(0.005)
    return None

def run(argv, env_extra, window):
    """One player from start to exit under the watcher; its figures, with the CPU rate over
    `window` (seconds after the start), clear of start-up and shutdown."""
    out = os.path.join(work, "watch.json")
    env = dict(os.environ, **env_extra)
    proc = subprocess.Popen([watcher, out, "--"] + argv, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    steady = {}
    def sample():
        pid = child_of(proc.pid)
        if not pid:
            return
        try:
            time.sleep(window[0])
            a = cpu_of(pid)
            time.sleep(window[1] - window[0])
            steady["rate"] = (cpu_of(pid) - a) / (window[1] - window[0])
        except (OSError, IndexError):
            pass
    threading.Thread(target=sample, daemon=True).start()
    try:
        proc.wait(180)
    except subprocess.TimeoutExpired:
        proc.kill()
        raise SystemExit(f"{argv[0]} did not end")
    with open(out) as f:
        r = json.load(f)
    if r["exit_code"] != 0:
        print(f"warning: {argv[0]} exited with {r['exit_code']}", file=sys.stderr)
    r["steady"] = steady.get("rate")
    return r

def korvanedvd(source, window, full_screen):
    root = os.path.dirname(os.path.dirname(os.path.abspath(player)))
    home = os.path.join(work, "home")
    config = os.path.join(home, "config", "KorvaneDVD")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "KorvaneDVD-cn.ini"), "w") as f:
        f.write("[NormalSet]\nAutoFullScreen@Simple@Identifier@0=%s\n"
                % ("true" if full_screen else "false"))
    env = {"QT_QPA_PLATFORM": "xcb", "KORVANEDVD_ROOT": root,
           "XDG_CONFIG_HOME": os.path.join(home, "config"),
           "XDG_DATA_HOME": os.path.join(home, "data")}
    return run([player, "--play-and-exit", source], env, window)

def gst_play(source, window, full_screen):
    size = "width=1920,height=1080" if full_screen else "width=600,height=338"
    sink = f"videoconvert ! videoscale ! video/x-raw,{size} ! ximagesink"
    return run(["gst-play-1.0", "--no-interactive", "-q", "--audiosink=pulsesink",
                "--videosink=" + sink, source], {}, window)

def mpv(source, window, full_screen, dvd_folder=None):
    argv = ["mpv", "--no-config", "--really-quiet", "--vo=x11", "--ao=pulse"]
    argv += ["--fs"] if full_screen else ["--autofit=600x450"]
    if dvd_folder:
        argv += ["--dvd-device=" + dvd_folder]
    return run(argv + [source], {}, window)

clip_seconds = media_seconds(clip)
ifo = os.path.join(dvd, "VIDEO_TS", "VIDEO_TS.IFO")
dvd_seconds = media_seconds(os.path.join(dvd, "VIDEO_TS", "VTS_01_1.VOB")) or 30.0
cases = [
    ("720p clip, window", clip_seconds, [
        ("korvanedvd", lambda w: korvanedvd(clip, w, False)),
        ("gst-play-1.0", lambda w: gst_play(clip, w, False)),
        ("mpv", lambda w: mpv(clip, w, False))]),
    ("720p clip, full screen", clip_seconds, [
        ("korvanedvd", lambda w: korvanedvd(clip, w, True)),
        ("gst-play-1.0", lambda w: gst_play(clip, w, True)),
        ("mpv", lambda w: mpv(clip, w, True))]),
    ("DVD title, window", dvd_seconds, [
        ("korvanedvd", lambda w: korvanedvd(ifo, w, False)),
        ("gst-play-1.0", lambda w: gst_play("dvd://" + os.path.abspath(dvd), w, False)),
        ("mpv", lambda w: mpv("dvd://", w, False, dvd))]),
]

results = {}
for _ in range(runs):
    for media, seconds, players in cases:
        window = (2.0, seconds - 1.0)
        for name, start in players:  # alternating: one run of each player in turn
            r = start(window)
            r["after_end_ms"] = (r["wall_ms"] - r["first_picture_ms"] - seconds * 1000
                                 if r["first_picture_ms"] >= 0 else None)
            r["cpu_per_s"] = r["cpu_s"] / seconds
            results.setdefault((media, name), []).append(r)

def median(media, name, key):
    values = [r[key] for r in results[(media, name)] if r.get(key) is not None and r[key] >= 0]
    return statistics.median(values) if values else None

def fmt(value, pattern):
    return "-" if value is None else pattern % value

print(f"Medians of {runs} alternating runs; the clip is {clip_seconds:.0f} s, the DVD title {dvd_seconds:.0f} s.")
print()
print("| media | player | first picture (ms) | after the end (ms) | CPU s per s, steady | CPU s per s, whole run | peak RSS (MiB) |")
print("|---|---|---|---|---|---|---|")
for media, seconds, players in cases:
    for name, _ in players:
        rss = median(media, name, "max_rss_kib")
        print(f"| {media} | {name} | {fmt(median(media, name, 'first_picture_ms'), '%.0f')} | "
              f"{fmt(median(media, name, 'after_end_ms'), '%.0f')} | "
              f"{fmt(median(media, name, 'steady'), '%.3f')} | "
              f"{fmt(median(media, name, 'cpu_per_s'), '%.3f')} | "
              f"{fmt(rss / 1024 if rss else None, '%.0f')} |")

def ratio(media, key, other):
    a, b = median(media, "korvanedvd", key), median(media, other, key)
    return a / b if a is not None and b else None

print()
print("| target | measured | met |")
print("|---|---|---|")
def target(text, value, limit, pattern="%.2f"):
    met = "-" if value is None else ("yes" if value <= limit else "no")
    print(f"| {text} | {fmt(value, pattern)} | {met} |")
window_clip, full_clip, dvd_title = (c[0] for c in cases)
target("first picture, korvanedvd / mpv, at most 1.2", ratio(window_clip, "first_picture_ms", "mpv"), 1.2)
target("after the end of a scripted run (ms), at most 100", median(window_clip, "korvanedvd", "after_end_ms"), 100, "%.0f")
target("CPU on the clip in the window, korvanedvd / gst-play-1.0, at most 1", ratio(window_clip, "steady", "gst-play-1.0"), 1.0)
target("CPU on the clip in the window, korvanedvd / mpv, at most 1.2", ratio(window_clip, "steady", "mpv"), 1.2)
target("CPU on the clip in full screen, korvanedvd / mpv, at most 1.2", ratio(full_clip, "steady", "mpv"), 1.2)
target("CPU on the DVD title, korvanedvd / gst-play-1.0, at most 1", ratio(dvd_title, "steady", "gst-play-1.0"), 1.0)
target("peak RSS on the clip, korvanedvd / mpv, at most 1.1", ratio(window_clip, "max_rss_kib", "mpv"), 1.1)
target("peak RSS on the DVD title, korvanedvd / mpv, at most 1.1", ratio(dvd_title, "max_rss_kib", "mpv"), 1.1)
PY
