/*
 * Parses file-dialog filter entries into a description and its wildcard masks, matches file names
 * against those masks, and holds the fixed entry lists for the media, subtitle and DVD-folder
 * browse commands. A MaskMatcher compiles all masks of a filter into one case-insensitive regular
 * expression up front, so each name in a listing costs a single match. matchesMasks builds a
 * throwaway matcher for a one-off test.
 */
#include "media/open/FileFilters.h"

#include "platform/LocalBytes.h"

#include <QRegularExpression>

namespace kv::open {

// Example: "Waveform Audio Files(*.wav)|*.wav" gives the description "Waveform Audio Files(*.wav)"
// and masks {"*.wav"}. "A|*.x;;*.y" gives {"*.x", "*.y"}, with the empty piece skipped. Only the
// first bar splits the entry, so any later bar stays inside a mask.
FileFilter parseFilterEntry(const QString& entry) {
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  // With no bar, the whole entry is the description and the mask list is empty; a MaskMatcher
  // built from that list never matches.
  if (bar < 0) return {entry, {}};
  return {entry.left(bar), entry.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)};
}

QList<FileFilter> parseFilterEntries(const QStringList& entries) {
  QList<FileFilter> filters;
  filters.reserve(entries.size());
  for (const QString& entry : entries) filters.append(parseFilterEntry(entry));
  return filters;
}

// empty_ is recorded separately because zero masks join into an empty pattern, and an empty
// regular expression would match every name.
MaskMatcher::MaskMatcher(const QStringList& masks) : empty_(masks.isEmpty()) {
  // One alternation of the anchored wildcard patterns. File names carry no separator, so the
  // path-aware conversion matches them as plain names.
  QStringList parts;
  parts.reserve(masks.size());
  for (const QString& mask : masks)
    parts.append(
        QStringLiteral("(?:%1)").arg(QRegularExpression::wildcardToRegularExpression(mask)));
  pattern_ =
      QRegularExpression(parts.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
  // Compiles the pattern now, so the first call to matches does not pay for it.
  pattern_.optimize();
}

bool MaskMatcher::matches(const QString& fileName) const {
  // No masks means nothing matches, not everything.
  if (empty_) return false;
  // The regular-expression engine refuses text with lone surrogates outright, so the bytes of a
  // name that are not UTF-8 (platform/LocalBytes.h) stand as U+FFFD here; masks name
  // extensions, which are ASCII.
  if (platform::holdsEscapedBytes(fileName))
    return pattern_.match(QString::fromUtf8(platform::toLocalBytes(fileName))).hasMatch();
  return pattern_.match(fileName).hasMatch();
}

// Compiles a new expression on every call; when testing many names, build one MaskMatcher and
// reuse it.
bool matchesMasks(const QString& fileName, const QStringList& masks) {
  return MaskMatcher(masks).matches(fileName);
}

// A function-local static, built on first use. The same list is returned every time, so callers
// may keep the reference for the program's life.
const QStringList& mediaFilterEntries() {
  // clang-format off
  static const QStringList entries = {
    QStringLiteral("All Supportted Media Files|"
      "*.ac3;*.dts;*.dtswav;*.aob;*.vob;*.mod;*.mdz;*.stm;*.stz;*.s3m;*.s3z;*.it;*.itz;*.xm;*.xmz;"
      "*.mtm;*.dvr-ms;*.mpg;*.mpeg;*.mpe;*.ra;*.rpm;*.rm;*.rmvb;*.ram;*.rpx;*.rt;*.rp;*.smi;*.smil;"
      "*.mp1;*.mp2;*.mp3;*.mpa;*.m1v;*.m2p;*.m2v;"
      "*.ts;*.tp;*.trp;*.mp4;*.div;*.divx;*.avi;*.wm;*.wma;*.wmv;*.midi;*.mid;*.rmi;*.kar;*.wav;"
      "*.ogg;*.ogm;*.vro;*.au;*.snd;*.aif;*.aifc;*.aiff;*.flac;*.mov;*.qt;*.mkv;*.mka;*.mks;*.ape;"
      "*.apl;*.mac;*.dat;"
      // Beyond the Windows player's list: disc images and still pictures.
      "*.iso;*.cue;*.bin;*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.tif;*.tiff"),
    QStringLiteral("DVD Audio Files(*.ac3;*.dts;*.dtswav)|*.ac3;*.dts;*.dtswav"),
    QStringLiteral("DVD Audio Object Files(*.aob)|*.aob"),
    QStringLiteral("DVD Video Object Files(*.vob)|*.vob"),
    QStringLiteral("GZ-MC Music Files(*.mod;*.mdz;*.stm;*.stz;*.s3m;*.s3z;*.it;*.itz;*.xm;*.xmz;*.mtm)|"
                   "*.mod;*.mdz;*.stm;*.stz;*.s3m;*.s3z;*.it;*.itz;*.xm;*.xmz;*.mtm"),
    QStringLiteral("MCE Recorded Files(*.dvr-ms)|*.dvr-ms"),
    QStringLiteral("MPEG Video Files(*.mpg;*.mpeg;*.mpe)|*.mpg;*.mpeg;*.mpe"),
    QStringLiteral("RealOne Media Files(*.rm;*.rmvb;*.rmm;*.rt;*.rp;*.rpm)|*.rm;*.rmvb;*.rmm;*.rt;*.rp;*.rpm"),
    QStringLiteral("MPEG1 Audio Files(*.mp1;*.mp2;*.mp3;*.mpa)|*.mp1;*.mp2;*.mp3;*.mpa"),
    QStringLiteral("MPEG1 Video Files(*.m1v)|*.m1v"),
    QStringLiteral("MPEG2 Video Files(*.m2p;*.m2v)|*.m2p;*.m2v"),
    QStringLiteral("MPEG2 HDTV Files(*.ts;*.tp;*.trp)|*.ts;*.tp;*.trp"),
    QStringLiteral("MPEG4 Video Files(*.mp4;*.div;*.divx;*.avi)|*.mp4;*.div;*.divx;*.avi"),
    QStringLiteral("Windows Media Files(*.wm;*.wma;*.wmv)|*.wm;*.wma;*.wmv"),
    QStringLiteral("MIDI Music Files(*.midi;*.mid;*.rmi;*.kar)|*.midi;*.mid;*.rmi;*.kar"),
    QStringLiteral("Waveform Audio Files(*.wav)|*.wav"),
    QStringLiteral("OGG Audio File(*.ogg;*.ogm)|*.ogg;*.ogm"),
    QStringLiteral("Video Recorded Files(*.vro)|*.vro"),
    QStringLiteral("AU Media Files(*.au;*.snd)|*.au;*.snd"),
    QStringLiteral("AIFF Media Files(*.aif;*.aifc;*.aiff)|*.aif;*.aifc;*.aiff"),
    QStringLiteral("FLAC Audio Files(*.flac)|*.flac"),
    QStringLiteral("QuickTime Media Files(*.mov;*.qt)|*.mov;*.qt"),
    QStringLiteral("Matrosky Files(*.mkv;*.mka;*.mks)|*.mkv;*.mka;*.mks"),
    QStringLiteral("Monkey Audio Files(*.ape;*.apl;*.mac)|*.ape;*.apl;*.mac"),
    QStringLiteral("VideoCD Files(*.dat)|*.dat"),
    QStringLiteral("Disc Images(*.iso;*.cue;*.bin)|*.iso;*.cue;*.bin"),
    QStringLiteral("Pictures(*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.tif;*.tiff)|"
                   "*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.webp;*.tif;*.tiff"),
  };
  // clang-format on
  return entries;
}

// Used alone as the filter list, so the subtitle browse dialog offers only .srt files.
QString subtitleFilterEntry() { return QStringLiteral("Subtitle File (*.srt)|*.srt"); }

QString dvdFolderFilterEntry() {
  return QStringLiteral("DVD Info File [VIDEO_TS.IFO;VTS_01_0.IFO]|VIDEO_TS.IFO;VTS_01_0.IFO");
}

}  // namespace kv::open
