#include "media/CodecTables.h"

namespace kv::media {

namespace {

// clang-format off
constexpr CodecModule kCodecModules[] = {
    {"\\KVCodecs\\Dlls\\MPEG4.dll",           "libav"},        // MPEG-4 ASP video
    {"\\KVCodecs\\Dlls\\avisplitter.dll",     "avi"},          // AVI demuxer
    {"\\KVCodecs\\Dlls\\MPEG2DM.dll",         "mpegpsdemux"},  // MPEG-2 program demuxer
    {"\\KVCodecs\\Dlls\\oggspl.dll",          "ogg"},          // Ogg demuxer
    {"\\KVCodecs\\Dlls\\RealMedia.dll",       "realmedia"},    // RealMedia demuxer
    {"\\KVCodecs\\Dlls\\MODSource.dll",       "openmpt"},      // tracker modules to PCM
    {"\\KVCodecs\\Dlls\\CoreAAC.dll",         "libav"},        // AAC
    {"\\KVCodecs\\Dlls\\CoreFLACDecoder.dll", "flac"},         // FLAC
    {"\\KVCodecs\\Dlls\\CoreVorbis.dll",      "vorbis"},       // Vorbis
    {"\\KVCodecs\\Dlls\\L3Dec.dll",           "mpg123"},       // MPEG audio layer 1-3
    {"\\KVCodecs\\Dlls\\DtsAc3.dll",          "a52dec"},       // AC3 (DTS through libav)
    {"\\KVCodecs\\Dlls\\CdReader.dll",        "cdio"},         // audio CD tracks
    {"\\KVCodecs\\Dlls\\Monkey.dll",          "libav"},        // Monkey's Audio
    {"\\KVCodecs\\Dlls\\LmSpl.dll",           "mpegpsdemux"},  // MPEG-1 system splitter
    {"\\KVCodecs\\Dlls\\LmVde.dll",           "mpeg2dec"},     // MPEG-1/2 video
    {"\\KVCodecs\\Dlls\\VobSou.dll",          "coreelements"}, // VOB file source (filesrc)
    {"\\KVCodecs\\Dlls\\XcdSou.dll",          "coreelements"}, // Video CD file source (filesrc)
    {"\\KVCodecs\\Dlls\\FlicSou.dll",         "flxdec"},       // FLIC animations
    {"\\KVCodecs\\Dlls\\divxdec.dll",         "libav"},        // DivX
    {"\\KVCodecs\\Dlls\\DIVX_c32.dll",        "libav"},        // DivX 3
    {"\\KVCodecs\\Dlls\\splitter.dll",        "matroska"},     // media splitter
    {"\\KVCodecs\\Dlls\\avi.dll",             "avi"},          // AVI splitter
    {"\\KVCodecs\\Dlls\\avs.dll",             "typefindfunctions"}, // stream type detection
    {"\\KVCodecs\\Dlls\\dxr.dll",             "playback"},     // automatic decoding (decodebin)
    {"\\KVCodecs\\Dlls\\mkx.dll",             "matroska"},     // Matroska
    {"\\KVCodecs\\Dlls\\mp4.dll",             "isomp4"},       // MP4 / QuickTime
    {"\\KVCodecs\\Dlls\\ogm.dll",             "ogg"},          // OGM streams
    {"\\KVCodecs\\Dlls\\ts.dll",              "mpegtsdemux"},  // MPEG transport streams
    {"\\KVCodecs\\Dlls\\AVCDecoder.dll",      "libav"},        // H.264
};

constexpr MeritEntry kMeritTable[] = {
    {"CyberLink Video/SP Decoder (PDVD7)", "{8ACD52ED-9C2D-4008-9129-DCE955D86065}",
     "\\CLVSD.ax", "008000FF", "mpeg2dec"},
    {"Korvane Audio Decoder", "{72FF5658-FE58-1226-8168-FFA722413141}",
     "\\KVCodecs\\Dlls\\KVADE.dll", "008000FF", "a52dec"},
    {"Korvane Effect Filter", "{72FF5658-FE58-1226-8168-FFA722413143}",
     "\\KVCodecs\\Dlls\\KVEFL.dll", "00600001", "kveffectfilter"},
};
// clang-format on

constexpr std::uint32_t kMeritPerRankStep = 0x800000 / 256;

}  // namespace

std::span<const CodecModule> codecModules() { return kCodecModules; }
std::span<const MeritEntry> meritTable() { return kMeritTable; }

std::uint32_t parseHex(QStringView text) {
  std::uint32_t value = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    std::uint32_t digit = 0;
    if (u >= '0' && u <= '9')
      digit = u - '0';
    else if (u >= 'a' && u <= 'f')
      digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
      digit = u - 'A' + 10;
    value = value * 16 + digit;
  }
  return value;
}

unsigned meritToRank(std::uint32_t merit) {
  return unsigned((std::uint64_t(merit) + kMeritPerRankStep - 1) / kMeritPerRankStep);
}

}  // namespace kv::media
