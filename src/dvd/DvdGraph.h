#pragma once
// Renders a DVD volume into a GStreamer bin: our kvdvdsrc, mpegpsdemux, the MPEG video decoder,
// dvdspu for subpictures and menu highlights, and an audio decoder. The caller supplies the
// video and audio sinks (or sink bins holding its own filters); the outcomes and render status
// follow the DVD graph builder's.

#include "DvdTypes.h"
#include "Navigator.h"

#include <gst/gst.h>

#include <cstdint>
#include <string>

namespace kv::dvd {

struct RenderStatus {
  std::int32_t hrVPEStatus = 0;
  bool bDvdVolInvalid = false;
  bool bDvdVolUnknown = false;
  bool bNoLine21In = false;
  bool bNoLine21Out = false;
  int iNumStreams = 0;
  int iNumStreamsFailed = 0;
  std::uint32_t dwFailedStreamsFlag = 0;
};

// Flags of dwFailedStreamsFlag.
inline constexpr std::uint32_t kFailedVideo = 0x01;
inline constexpr std::uint32_t kFailedAudio = 0x02;
inline constexpr std::uint32_t kFailedSubpicture = 0x04;

// How a render ended. Each outcome keeps the value of the builder's HRESULT it stands for.
enum class RenderCode : std::int32_t {
  Rendered = 0,
  NoVolume = 1,  // the status says why: bDvdVolUnknown or bDvdVolInvalid
  NoBin = static_cast<std::int32_t>(0x80070057u),
  BuildFailed = static_cast<std::int32_t>(0x8004027Au),  // elements missing or not linking
  NoVideoDecoder = static_cast<std::int32_t>(0x8004027Bu),
};

struct RenderResult {
  RenderCode code = RenderCode::Rendered;
  RenderStatus status;
  explicit operator bool() const { return code == RenderCode::Rendered; }
};

// The builder may go once rendering is done: the pipeline keeps what its links need.
class DvdGraphBuilder {
 public:
  DvdGraphBuilder() = default;
  DvdGraphBuilder(const DvdGraphBuilder&) = delete;
  DvdGraphBuilder& operator=(const DvdGraphBuilder&) = delete;
  ~DvdGraphBuilder();

  // Adds the DVD chain of the volume at `path` to bin. videoSink/audioSink are taken over
  // (floating refs sunk); null gives a fakesink. path: a VIDEO_TS folder, its parent, a
  // VIDEO_TS.IFO file or a device. Nothing is added unless the volume is readable and every
  // element exists.
  RenderResult renderVolume(GstBin* bin, const std::string& path, unsigned flags,
                            GstElement* videoSink, GstElement* audioSink);

  // Valid while the bin holds the source.
  GstElement* source() const { return source_; }
  INavigator* navigator() const;

 private:
  GstElement* source_ = nullptr;  // owned by the bin
};

// The navigator of a kvdvdsrc element (null for anything else).
INavigator* navigatorOf(GstElement* source);

}  // namespace kv::dvd
