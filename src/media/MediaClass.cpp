/*
 * Turns a file path into its media class (the upper-case extension, dot included) and a class into
 * its media group, using one table of extension lists with a row per group. Lookups scan the table
 * in order and compare exactly, so the first row listing a class wins, and a class listed nowhere
 * becomes MediaGroup::Other. Still pictures are checked against a list of their own, which
 * overlaps the picture group and also covers classes that would otherwise be Other.
 */
#include "media/MediaClass.h"

namespace kv::media {

namespace {

// Every entry is upper case with its dot, because mediaGroupOf compares exactly against what
// mediaClassOf returns.
constexpr const char* kAc3[] = {".AC3", ".DTS", ".DTSWAV", ".AOB"};
constexpr const char* kModule[] = {".XMZ", ".MTM", ".MOD", ".XM", ".MDZ", ".STM",
                                   ".STZ", ".S3M", ".S3Z", ".IT", ".ITZ"};
constexpr const char* kMpegProgram[] = {".VOB", ".MPG", ".MPEG", ".DAT",
                                        ".MPE", ".M1V", ".M2V",  ".M2P"};
constexpr const char* kRealMedia[] = {".RM", ".RMVB", ".RMM", ".RT", ".RP", ".RPM"};
constexpr const char* kMpegAudio[] = {".MP1", ".MP2", ".MP3", ".MPA"};
constexpr const char* kWindowsMedia[] = {".WM", ".WMA", ".WMV"};
constexpr const char* kTransportStream[] = {".TS", ".TP", ".TRP"};
constexpr const char* kAviMp4[] = {".AVI", ".MP4", ".DIV", ".DIVX"};
constexpr const char* kMatroska[] = {".MKV", ".MKA", ".MKS"};
constexpr const char* kOgg[] = {".OGG", ".OGM"};
constexpr const char* kMonkeysAudio[] = {".APE", ".APL", ".MAC"};
constexpr const char* kPlainAudio[] = {".MIDI", ".MID", ".RMI",  ".KAR",  ".WAV", ".AU",
                                       ".SND",  ".AIF", ".AIFC", ".AIFF", ".FLAC"};
constexpr const char* kPicture[] = {".JPG", ".GIF", ".BMP"};

// Still pictures in every format Qt reads: the picture group's, and those of "other" files.
constexpr const char* kStillPictures[] = {".JPG", ".JPEG", ".JPE", ".GIF", ".BMP",
                                          ".PNG", ".WEBP", ".TIF", ".TIFF"};

// Row order is the order mediaGroupTable hands out; each row's name is what mediaGroupName returns
// for that group.
const MediaGroupRow kGroups[] = {
    {MediaGroup::Ac3, "mgAc3", kAc3},
    {MediaGroup::Module, "mgModule", kModule},
    {MediaGroup::MpegProgram, "mgMpegProgram", kMpegProgram},
    {MediaGroup::RealMedia, "mgRealMedia", kRealMedia},
    {MediaGroup::MpegAudio, "mgMpegAudio", kMpegAudio},
    {MediaGroup::WindowsMedia, "mgWindowsMedia", kWindowsMedia},
    {MediaGroup::TransportStream, "mgTransportStream", kTransportStream},
    {MediaGroup::AviMp4, "mgAviMp4", kAviMp4},
    {MediaGroup::Matroska, "mgMatroska", kMatroska},
    {MediaGroup::Ogg, "mgOgg", kOgg},
    {MediaGroup::MonkeysAudio, "mgMonkeysAudio", kMonkeysAudio},
    {MediaGroup::PlainAudio, "mgPlainAudio", kPlainAudio},
    {MediaGroup::Picture, "mgPicture", kPicture},
};

}  // namespace

std::span<const MediaGroupRow> mediaGroupTable() { return kGroups; }

QString mediaClassOf(QStringView path) {
  // With no slash, lastIndexOf gives -1, so the whole path is the name; "/a.b/file" yields name
  // "file", no dot, empty class.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QStringView name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  // "/music/Song.mp3" gives ".MP3"; "x.tar.gz" gives ".GZ"; "name." gives "."; ".hidden" gives
  // ".HIDDEN", since a dot at index 0 still counts.
  return name.mid(dot).toString().toUpper();
}

// For example ".M2V" is found in the MPEG-program row; a lower-case ".mp3" matches no entry and
// falls through to Other.
MediaGroup mediaGroupOf(QStringView mediaClass) {
  for (const auto& row : kGroups)
    for (const char* cls : row.classes)
      if (mediaClass == QLatin1String(cls)) return row.group;
  return MediaGroup::Other;
}

// ".PNG" is true here even though mediaGroupOf puts it in Other.
bool isStillPictureClass(QStringView mediaClass) {
  for (const char* cls : kStillPictures)
    if (mediaClass == QLatin1String(cls)) return true;
  return false;
}

// Other has no row, so it and any value missing from the table get "mgOther".
const char* mediaGroupName(MediaGroup group) {
  for (const auto& row : kGroups)
    if (row.group == group) return row.name;
  return "mgOther";
}

}  // namespace kv::media
