#!/bin/sh
# Measures korvanedvd against gst-play-1.0 (and mpv when installed) on the same media, side by
# side: time from process start to the first video frame, and CPU seconds used per second of
# playback. Run by hand, not by ctest:
#   [RUNS=n] scripts/measure-performance.sh [BUILD_DIR] [DVD_FOLDER]
# BUILD_DIR defaults to build/. The 720p H.264/AAC clip (10 s) and a DVD folder (one 30 s PAL
# title with AC-3 sound, played first, no menu) are generated into a temporary folder;
# DVD_FOLDER (a folder holding VIDEO_TS/ whose first play is a title) replaces the generated
# one. RUNS (default 1) repeats each pair of players, one after the other, and the table ends
# with the lowest and highest figure of each player. BASELINE=<another staged korvanedvd> adds
# that build as a third player (before and after a change, in the same run).
#
# Both players run headless with the same sinks: audio into a fakesink that keeps the clock,
# video handed to the program and turned into BGRx pixels (korvanedvd: its frame sink and
# offscreen window, which converts while painting; gst-play-1.0: videoconvert to BGRx and a
# filesink into a pipe read by this script, whose first bytes mark the first frame).
#
# MODE=window measures as a user runs the players instead: in a real X window (Xvfb, 1920 x
# 1080, the xcb platform), sound into a private PulseAudio null sink, a window of about
# 600 x 450 (mpv --vo=x11 --autofit=600x450; gst-play-1.0 scaling to 600 x 338 into
# ximagesink; korvanedvd its own window), then full screen (mpv --fs; gst-play-1.0 scaling to
# 1920 x 1080; korvanedvd with "AutoFullScreen"). Every player is started and watched the same
# way by scripts/perf/first-picture.c: the time to the first picture on screen (read back from
# the X server through its DAMAGE extension: the clip carries a pure green band), the wall time
# beyond the media's length, CPU seconds and peak resident memory. It installs mpv, Xvfb and the
# X headers it needs when they are missing, since it runs by hand and never in CI:
#   MODE=window [RUNS=n] scripts/measure-performance.sh [BUILD_DIR] [DVD_FOLDER]
set -eu
build=${1:-build}
dvd=${2:-}
player="$build/stage/bin/korvanedvd"
[ -x "$player" ] || { echo "no $player: build the korvanedvd target first" >&2; exit 1; }
if [ "${MODE:-}" = window ]; then
  exec "$(dirname "$0")/perf/measure-window.sh" "$build" "$dvd"
fi
command -v gst-play-1.0 >/dev/null || { echo "gst-play-1.0 missing (package gstreamer1.0-plugins-base-apps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip720p.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 10 -c:v libx264 -preset medium -pix_fmt yuv420p \
  -c:a aac -b:a 128k "$clip"
if [ -z "$dvd" ]; then
  dvd="$work/dvd30"
  "$(dirname "$0")/perf/make-dvd-title.sh" "$dvd" "$work"
fi

exec python3 - "$player" "$clip" "$work" "$dvd" "${RUNS:-1}" "${BASELINE:-}" <<'PY'
import json, os, shutil, subprocess, sys, threading, time

player, clip, work, dvd, runs, baseline = sys.argv[1:7]
runs = max(1, int(runs))

def media_seconds(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                          "default=nw=1:nk=1", path], capture_output=True, text=True).stdout
    return float(out.strip() or 0)

TICK = os.sysconf("SC_CLK_TCK")

def cpu_of(pid):
    """CPU seconds used so far by a running process, all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK

def run(argv, env_extra, fifo=None, window=None):
    """Runs one player to its end; returns (wall s, cpu s, first frame ms or None, steady cpu
    per s or None). `window` = (from, to) seconds after launch over which the steady rate is
    sampled, clear of start-up and shutdown."""
    env = dict(os.environ, **env_extra)
    first = {}
    reader = None
    if fifo:
        os.mkfifo(fifo)
        def drain():
            with open(fifo, "rb", buffering=0) as f:
                data = f.read(65536)
                if data:
                    first["t"] = time.monotonic()
                while f.read(1 << 20):
                    pass
        reader = threading.Thread(target=drain, daemon=True)
        reader.start()
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A player that never ends (a menu waiting for a choice) is stopped, and said so.
    watchdog = threading.Timer(120, proc.kill)
    watchdog.start()
    steady = {}
    def sample():
        try:
            time.sleep(window[0])
            a = cpu_of(proc.pid)
            time.sleep(window[1] - window[0])
            steady["rate"] = (cpu_of(proc.pid) - a) / (window[1] - window[0])
        except (OSError, IndexError):
            pass
    if window:
        threading.Thread(target=sample, daemon=True).start()
    _, status, usage = os.wait4(proc.pid, 0)
    watchdog.cancel()
    wall = time.monotonic() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    if reader:
        reader.join(5)
        os.unlink(fifo)
    cpu = usage.ru_utime + usage.ru_stime
    ff = (first["t"] - t0) * 1000 if "t" in first else None
    if proc.returncode != 0:
        print(f"warning: {argv[0]} exited with {proc.returncode}", file=sys.stderr)
    return wall, cpu, ff, steady.get("rate")

def korvanedvd(source, window, binary=player):
    root = os.path.dirname(os.path.dirname(os.path.abspath(binary)))
    report = os.path.join(work, "report.json")
    sandbox = os.path.join(work, "home")
    os.makedirs(os.path.join(sandbox, "run"), mode=0o700, exist_ok=True)
    env = {"QT_QPA_PLATFORM": "offscreen", "KORVANEDVD_ROOT": root,
           "KORVANEDVD_AUDIO_SINK": "fakesink", "KORVANEDVD_SINK_SYNC": "1",
           "XDG_CONFIG_HOME": os.path.join(sandbox, "config"),
           "XDG_DATA_HOME": os.path.join(sandbox, "data"),
           "XDG_RUNTIME_DIR": os.path.join(sandbox, "run")}
    wall, cpu, _, steady = run([binary, "--play-and-exit", "--report=" + report, source], env, window=window)
    with open(report) as f:
        r = json.load(f)
    return wall, cpu, r.get("first_frame_ms"), steady, r

def gst_play(uri_or_path, window):
    fifo = os.path.join(work, "frames")
    sink = f"videoconvert ! video/x-raw,format=BGRx ! filesink location={fifo} sync=true buffer-mode=unbuffered"
    return run(["gst-play-1.0", "--no-interactive", "-q", "--audiosink=fakesink sync=true",
                "--videosink=" + sink, uri_or_path], {}, fifo, window)

def mpv(path, window):
    return run(["mpv", "--no-config", "--vo=null", "--ao=null", "--really-quiet", path], {}, window=window)

rows = []
def row(media, name, seconds, result):
    wall, cpu, ff, steady = result[:4]
    rows.append((media, name, ff, steady, cpu / seconds if seconds else float("nan"), wall))

seconds = media_seconds(clip)
window = (2.0, seconds - 1.0)
clip_name = "720p H.264/AAC, %.0f s" % seconds
ifo = os.path.join(dvd, "VIDEO_TS", "VIDEO_TS.IFO") if dvd else None
dvd_name = "DVD folder %s" % os.path.basename(dvd.rstrip("/")) if dvd else None
if dvd:
    # A first play, not counted, tells the title's length (for the steady window) and warms
    # the file cache as the clip's generation did for the clip.
    first = korvanedvd(ifo, None)[4]
    dvd_seconds = first.get("duration") or first.get("max_position") or 0
    dvd_window = (2.0, dvd_seconds - 1.0) if dvd_seconds > 4 else (1.0, 3.0)
for _ in range(runs):
    row(clip_name, "korvanedvd", seconds, korvanedvd(clip, window))
    if baseline:
        row(clip_name, "korvanedvd (baseline)", seconds, korvanedvd(clip, window, baseline))
    row(clip_name, "gst-play-1.0", seconds, gst_play(clip, window))
    if shutil.which("mpv"):
        row(clip_name, "mpv (no first-frame mark)", seconds, mpv(clip, window))
    if dvd:
        k = korvanedvd(ifo, dvd_window)
        row(dvd_name, "korvanedvd", dvd_seconds, k)
        if baseline:
            row(dvd_name, "korvanedvd (baseline)", dvd_seconds, korvanedvd(ifo, dvd_window, baseline))
        row(dvd_name, "gst-play-1.0", dvd_seconds, gst_play("dvd://" + os.path.abspath(dvd), dvd_window))

print("| media | player | start to first frame (ms) | CPU s per s, steady playback | CPU s per s, whole run | wall s |")
print("|---|---|---|---|---|---|")
for media, name, ff, steady, cps, wall in rows:
    fft = "-" if ff is None else "%.0f" % ff
    st = "-" if steady is None else "%.3f" % steady
    print(f"| {media} | {name} | {fft} | {st} | {cps:.3f} | {wall:.1f} |")
if runs > 1:
    print()
    print("| media | player | runs | steady CPU s per s, lowest - highest | whole run, lowest - highest | first frame ms, lowest - highest |")
    print("|---|---|---|---|---|---|")
    groups = {}
    for media, name, ff, steady, cps, wall in rows:
        groups.setdefault((media, name), []).append((ff, steady, cps))
    def spread(values, fmt):
        values = [v for v in values if v is not None]
        return "-" if not values else (fmt % min(values)) + " - " + (fmt % max(values))
    for (media, name), items in groups.items():
        print(f"| {media} | {name} | {len(items)} | {spread([i[1] for i in items], '%.3f')} | "
              f"{spread([i[2] for i in items], '%.3f')} | {spread([i[0] for i in items], '%.0f')} |")
PY
