#!/bin/sh
# A DVD folder with one 30 s PAL title (MPEG-2, AC-3), played first, no menu, for the
# performance measurements:  make-dvd-title.sh DEST_FOLDER WORK_FOLDER [FFMPEG_VIDEO_FILTER]
set -eu
dest=$1 work=$2 filter=${3:-null}
command -v dvdauthor >/dev/null || { echo "dvdauthor missing: give a DVD folder" >&2; exit 1; }
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=720x576:rate=25 \
  -f lavfi -i sine=f=440:sample_rate=48000 -t 30 -vf "$filter" -c:v mpeg2video -b:v 4000k \
  -maxrate 8000k -bufsize 1835k -g 12 -bf 2 -aspect 4:3 -pix_fmt yuv420p -c:a ac3 -b:a 192k \
  -ar 48000 -ac 2 -f dvd -muxrate 10080k -packetsize 2048 "$work/title.mpg"
cat >"$work/dvd.xml" <<X
<dvdauthor dest="$dest">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio lang="en"/>
      <pgc><vob file="$work/title.mpg"/><post>exit;</post></pgc>
    </titles>
  </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x "$work/dvd.xml" >/dev/null 2>&1
