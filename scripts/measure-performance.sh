#!/bin/sh
# Measures korvanedvd against gst-play-1.0 (and mpv when installed) on the same media, one run
# each, side by side: time from process start to the first video frame, and CPU seconds used
# per second of playback. Run by hand, not by ctest:
#   scripts/measure-performance.sh [BUILD_DIR] [DVD_FOLDER]
# BUILD_DIR defaults to build/; the 720p H.264/AAC clip is generated into a temporary folder.
# DVD_FOLDER (a folder holding VIDEO_TS/ whose first play is a title, not a menu) adds a DVD
# row; the dvd tests generate one in BUILD_DIR/tests/dvd/media/discC.
#
# Both players run headless with the same sinks: audio into a fakesink that keeps the clock,
# video handed to the program and turned into BGRx pixels (korvanedvd: its frame sink and
# offscreen window, which converts while painting; gst-play-1.0: videoconvert to BGRx and a
# filesink into a pipe read by this script, whose first bytes mark the first frame).
set -eu
build=${1:-build}
dvd=${2:-}
player="$build/stage/bin/korvanedvd"
[ -x "$player" ] || { echo "no $player: build the korvanedvd target first" >&2; exit 1; }
command -v gst-play-1.0 >/dev/null || { echo "gst-play-1.0 missing (package gstreamer1.0-plugins-base-apps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip720p.mp4"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 10 -c:v libx264 -preset medium -pix_fmt yuv420p \
  -c:a aac -b:a 128k "$clip"

exec python3 - "$player" "$clip" "$work" "$dvd" <<'PY'
import json, os, shutil, subprocess, sys, threading, time

player, clip, work, dvd = sys.argv[1:5]
root = os.path.dirname(os.path.dirname(os.path.abspath(player)))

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

def korvanedvd(source, window):
    report = os.path.join(work, "report.json")
    sandbox = os.path.join(work, "home")
    os.makedirs(os.path.join(sandbox, "run"), mode=0o700, exist_ok=True)
    env = {"QT_QPA_PLATFORM": "offscreen", "KORVANEDVD_ROOT": root,
           "KORVANEDVD_AUDIO_SINK": "fakesink", "KORVANEDVD_SINK_SYNC": "1",
           "XDG_CONFIG_HOME": os.path.join(sandbox, "config"),
           "XDG_DATA_HOME": os.path.join(sandbox, "data"),
           "XDG_RUNTIME_DIR": os.path.join(sandbox, "run")}
    wall, cpu, _, steady = run([player, "--play-and-exit", "--report=" + report, source], env, window=window)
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
k = korvanedvd(clip, window)
row("720p H.264/AAC, %.0f s" % seconds, "korvanedvd", seconds, k)
row("720p H.264/AAC, %.0f s" % seconds, "gst-play-1.0", seconds, gst_play(clip, window))
if shutil.which("mpv"):
    row("720p H.264/AAC, %.0f s" % seconds, "mpv (no first-frame mark)", seconds, mpv(clip, window))

if dvd:
    ifo = os.path.join(dvd, "VIDEO_TS", "VIDEO_TS.IFO")
    dvd_window = (1.0, 3.0)  # the dvd tests' discC plays a 4 s title
    k = korvanedvd(ifo, dvd_window)
    dvd_seconds = k[4].get("duration") or k[4].get("max_position") or 0
    row("DVD folder %s" % os.path.basename(dvd.rstrip("/")), "korvanedvd", dvd_seconds, k)
    row("DVD folder %s" % os.path.basename(dvd.rstrip("/")), "gst-play-1.0", dvd_seconds,
        gst_play("dvd://" + os.path.abspath(dvd), dvd_window))

print("| media | player | start to first frame (ms) | CPU s per s, steady playback | CPU s per s, whole run | wall s |")
print("|---|---|---|---|---|---|")
for media, name, ff, steady, cps, wall in rows:
    fft = "-" if ff is None else "%.0f" % ff
    st = "-" if steady is None else "%.3f" % steady
    print(f"| {media} | {name} | {fft} | {st} | {cps:.3f} | {wall:.1f} |")
PY
