#pragma once
// The codec modules and filter merits of the player, mapped onto GStreamer: each module name
// of the codec folder stands for the GStreamer plugin that plays its role, each filter of the
// merit table for the element factory that plays its role, and a DirectShow merit becomes a
// GStreamer rank.

#include <QStringView>

#include <cstdint>
#include <span>

namespace kv::media {

struct CodecModule {
  const char* module;  // "\KVCodecs\Dlls\MPEG4.dll"
  const char* plugin;  // the GStreamer plugin playing its role ("libav")
};

struct MeritEntry {
  const char* filterName;  // "CyberLink Video/SP Decoder (PDVD7)"
  const char* classId;
  const char* module;
  const char* meritText;  // hex, as stored: "008000FF"
  const char* factory;    // the GStreamer element factory playing its role
};

// The 29 codec modules in registration order.
std::span<const CodecModule> codecModules();
// The three filters whose merit is raised at every start, in order.
std::span<const MeritEntry> meritTable();

// The factory set aside (rank NONE) for the run and restored at exit, unless the caller names
// another: libav's MPEG-2 video decoder, which would otherwise be picked over ours. It is set
// aside only while the decoder it yields to exists, so MPEG-2 video never loses its last decoder
// (a system without gst-plugins-ugly keeps libav's).
inline constexpr char kDefaultForeignFilter[] = "avdec_mpeg2video";
inline constexpr char kDefaultForeignYieldsTo[] = "mpeg2dec";

// Hex text to number, without regard to case; a character that is not a hex digit counts as 0.
// Wraps at 32 bits as the stored value does.
std::uint32_t parseHex(QStringView text);

// DirectShow merit to GStreamer rank, linear through both scales' anchors: MERIT_PREFERRED
// 0x800000 -> PRIMARY 256, MERIT_NORMAL 0x600000 -> 192, MERIT_UNLIKELY 0x400000 -> SECONDARY
// 128, MERIT_DO_NOT_USE 0x200000 -> MARGINAL 64, 0 -> NONE. Rounded up, so a merit just above
// an anchor stays just above it (0x008000FF -> 257, above every PRIMARY element).
unsigned meritToRank(std::uint32_t merit);

}  // namespace kv::media
