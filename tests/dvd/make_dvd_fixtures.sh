#!/bin/sh
# Generates the DVD-Video folders the dvd tests play, into $1:
#   discA: a VMGM title menu with two buttons (title 1, title 2), titleset 1 with a root and a
#          chapter menu, title 1 (8 s, chapters at 0/2/4/6 s) and title 2 (6 s, chapters at
#          0/2/4 s); two AC-3 audio streams (English stereo, German 5.1) and two subpicture
#          streams (English, French). Title 1 ends by jumping to title 2, title 2 exits (stop).
#   discB: one title of 3 s without audio, no menus; a second disc for identifier checks.
#   discC: one title of 4 s with English AC-3 and French MPEG audio (two audio codings; the
#          MPEG stream is numbered 1, as DVD streams share one numbering across codings).
#   discD: one title of 4 s whose video carries line-21 closed captions (DVD user data, channel
#          CC1): the pop-on caption "HELLO", sent again every second.
# dvdauthor cannot author multi-angle titles, so no angle fixture is made.
set -eu
out=$1
work="$out/work"
rm -rf "$out/discA" "$out/discB" "$out/discC" "$out/discD" "$work"
mkdir -p "$work"
cd "$work"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Pictures for spumux: boxes on black, which the scripts below declare transparent.
ff -f lavfi -i "color=c=black:s=720x576,format=rgb24" \
   -vf "drawbox=x=80:y=460:w=260:h=50:color=white@1.0:t=fill" -frames:v 1 subEN.png
ff -f lavfi -i "color=c=black:s=720x576,format=rgb24" \
   -vf "drawbox=x=380:y=460:w=260:h=50:color=yellow@1.0:t=fill" -frames:v 1 subFR.png
ff -f lavfi -i "color=c=black:s=720x576,format=rgb24" \
   -vf "drawbox=x=100:y=200:w=200:h=100:color=red@1.0:t=6,drawbox=x=420:y=200:w=200:h=100:color=red@1.0:t=6" \
   -frames:v 1 highlight.png
ff -f lavfi -i "color=c=black:s=720x576,format=rgb24" \
   -vf "drawbox=x=100:y=200:w=200:h=100:color=green@1.0:t=6,drawbox=x=420:y=200:w=200:h=100:color=green@1.0:t=6" \
   -frames:v 1 select.png

dvd_video="-c:v mpeg2video -b:v 700k -maxrate 2000k -bufsize 1835k -g 12 -bf 2 -aspect 4:3 -r 25 -pix_fmt yuv420p"
dvd_mux="-f dvd -muxrate 10080k -packetsize 2048"

# title(file, seconds, pattern): video plus English stereo and German 5.1 AC-3. A grey band at
# the bottom lies under the subpicture boxes, so a test can tell a shown subpicture from none.
title() {
  ff -f lavfi -i "$3=size=720x576:rate=25:duration=$2,drawbox=x=0:y=440:w=720:h=90:color=gray:t=fill" \
     -f lavfi -i "sine=frequency=440:duration=$2:sample_rate=48000" \
     -f lavfi -i "sine=frequency=880:duration=$2:sample_rate=48000" \
     -filter_complex "[2]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[six]" \
     -map 0:v -map 1:a -map "[six]" $dvd_video \
     -c:a ac3 -b:a 96k -ar 48000 -ac:a:0 2 -ac:a:1 6 $dvd_mux "$1"
}
# still(file, colour): one second of a still picture with silent stereo AC-3, for menus.
still() {
  ff -f lavfi -i "color=c=$2:size=720x576:rate=25:duration=1" \
     -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 1 $dvd_video \
     -c:a ac3 -b:a 96k $dvd_mux "$1"
}

title t1raw.mpg 8 testsrc2
title t2raw.mpg 6 smptebars
ff -f lavfi -i "rgbtestsrc=size=720x576:rate=25:duration=3" $dvd_video $dvd_mux t3.mpg
ff -f lavfi -i "smptehdbars=size=720x576:rate=25:duration=4" \
   -f lavfi -i "sine=frequency=440:duration=4:sample_rate=48000" \
   -f lavfi -i "sine=frequency=660:duration=4:sample_rate=48000" \
   -map 0:v -map 1:a -map 2:a $dvd_video -c:a:0 ac3 -c:a:1 mp2 -b:a 128k -ar 48000 -ac 2 \
   $dvd_mux t4raw.mpg
# ffmpeg numbers each coding from 0; renumber the MPEG stream to 1 (PES id 0xC0 -> 0xC1; perl
# is part of every Debian system).
perl -0777 -pe 's/\x00\x00\x01\xc0/\x00\x00\x01\xc1/g' < t4raw.mpg > t4.mpg
# Closed captions as DVDs carry them: a user-data block ("CC", type 1) after each picture header
# with one field-1 byte pair (odd parity): each second the pairs of a pop-on caption, then
# padding.
# No B pictures: the pairs go with the pictures in the order they are shown.
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=4" $dvd_video -bf 0 -f mpeg2video plain.m2v
perl -0777 -e '
  sub par { my $b = $_[0] & 0x7f; my $ones = unpack("%32b*", chr $b); ($ones % 2) ? $b : $b | 0x80 }
  my @pairs = ([0x14,0x20],[0x14,0x20],[0x14,0x70],[0x14,0x70],[0x48,0x45],[0x4c,0x4c],
               [0x4f,0x00],[0x14,0x2f],[0x14,0x2f]);
  my $data = <STDIN>; my $out = ""; my $n = 0; my $at = 0;
  while ($data =~ /\x00\x00\x01\x00/g) {
    my $picture = pos($data) - 4;
    my $next = index($data, "\x00\x00\x01", $picture + 4);
    last if $next < 0;
    my ($b1, $b2) = $n % 25 < @pairs ? @{$pairs[$n % 25]} : (0, 0);
    $out .= substr($data, $at, $next - $at)
          . pack("C*", 0, 0, 1, 0xb2, 0x43, 0x43, 1, 0xf8, 0x82, 0xff, par($b1), par($b2), 0xfe, 0x80, 0x80);
    $at = $next; $n++; pos($data) = $next;
  }
  print $out . substr($data, $at);' < plain.m2v > captions.m2v
ff -fflags +genpts -f mpegvideo -r 25 -i captions.m2v -f lavfi -i "sine=frequency=440:duration=4:sample_rate=48000" \
   -map 0:v -map 1:a -c:v copy -c:a ac3 -b:a 96k -ar 48000 -ac 2 $dvd_mux t5.mpg
still menuraw.mpg navy
still plain.mpg darkgreen

# One subpicture per second, as subtitles come, so a stream picked mid-title shows at once.
subs() {
  echo "<subpictures><stream>"
  for s in 0 1 2 3 4 5 6 7; do
    echo "<spu start=\"00:00:0$s.10\" end=\"00:00:0$s.95\" image=\"$1\" transparent=\"000000\"/>"
  done
  echo "</stream></subpictures>"
}
subs subEN.png > subs.xml
subs subFR.png > subs1.xml
for t in t1 t2; do
  spumux -m dvd -s 0 subs.xml < ${t}raw.mpg > ${t}s0.mpg 2>spumux.log
  spumux -m dvd -s 1 subs1.xml < ${t}s0.mpg > ${t}.mpg 2>>spumux.log
done
cat > buttons.xml <<X
<subpictures><stream>
  <spu start="00:00:00.00" force="yes" highlight="highlight.png" select="select.png" transparent="000000">
    <button name="b1" x0="100" y0="200" x1="300" y1="300" right="b2"/>
    <button name="b2" x0="420" y0="200" x1="620" y1="300" left="b1"/>
  </spu>
</stream></subpictures>
X
spumux -m dvd -s 0 buttons.xml < menuraw.mpg > menu.mpg 2>>spumux.log

cat > discA.xml <<X
<dvdauthor dest="$out/discA" jumppad="yes">
  <vmgm>
    <fpc>jump vmgm menu 1;</fpc>
    <menus>
      <video format="pal" aspect="4:3"/>
      <subpicture lang="en"/>
      <pgc entry="title">
        <button name="b1">jump title 1;</button>
        <button name="b2">jump title 2;</button>
        <vob file="menu.mpg" pause="inf"/>
      </pgc>
    </menus>
  </vmgm>
  <titleset>
    <menus>
      <video format="pal" aspect="4:3"/>
      <pgc entry="root"><vob file="plain.mpg" pause="inf"/></pgc>
      <pgc entry="ptt"><vob file="plain.mpg" pause="inf"/></pgc>
    </menus>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio lang="en"/>
      <audio lang="de"/>
      <subpicture lang="en"/>
      <subpicture lang="fr"/>
      <pgc>
        <vob file="t1.mpg" chapters="0,0:02,0:04,0:06"/>
        <post>jump title 2;</post>
      </pgc>
      <pgc>
        <vob file="t2.mpg" chapters="0,0:02,0:04"/>
        <post>exit;</post>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
X
cat > discB.xml <<X
<dvdauthor dest="$out/discB">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3"/>
      <pgc><vob file="t3.mpg"/><post>exit;</post></pgc>
    </titles>
  </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x discA.xml > dvdauthor.log 2>&1
cat > discC.xml <<X
<dvdauthor dest="$out/discC">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio lang="en"/>
      <audio lang="fr"/>
      <pgc><vob file="t4.mpg"/><post>exit;</post></pgc>
    </titles>
  </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x discB.xml >> dvdauthor.log 2>&1
VIDEO_FORMAT=PAL dvdauthor -x discC.xml >> dvdauthor.log 2>&1
cat > discD.xml <<X
<dvdauthor dest="$out/discD">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3"/>
      <audio lang="en"/>
      <pgc><vob file="t5.mpg"/><post>exit;</post></pgc>
    </titles>
  </titleset>
</dvdauthor>
X
VIDEO_FORMAT=PAL dvdauthor -x discD.xml >> dvdauthor.log 2>&1
cd "$out"
rm -rf "$work"
