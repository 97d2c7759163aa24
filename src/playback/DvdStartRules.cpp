/*
 * Turns a DVD render result into the texts of the error boxes the player shows, and makes the
 * navigator's disc identifier the number the player stores. dvdRenderFailureMessages picks texts
 * by the result code; for NoVolume the system's text for a non-zero hrVPEStatus comes first, then
 * one line for each status flag set, in table order.
 */
#include "playback/DvdStartRules.h"

namespace kv::playback {

namespace {

// A status flag and its text; the test is a captureless lambda turned into a plain function
// pointer, which lets the table be constexpr.
struct StatusMessage {
  bool (*applies)(const kv::dvd::RenderStatus&);
  const char* text;
};

// After the system's text for a non-zero hrVPEStatus, in this order.
constexpr StatusMessage kPartialSuccess[] = {
    {[](const kv::dvd::RenderStatus& s) { return s.bDvdVolInvalid; },
     "The specified DVD volume to be played does not exist."},
    {[](const kv::dvd::RenderStatus& s) { return s.bDvdVolUnknown; },
     "No DVD volume is specified or isn't found."},
    {[](const kv::dvd::RenderStatus& s) { return s.bNoLine21In; },
     "The video decoder doesn't produce line 21 (closed captioning) data."},
    {[](const kv::dvd::RenderStatus& s) { return s.bNoLine21Out; },
     "The video decoder can't be shown as closed captioning on video due to a problem with graph "
     "building."},
    {[](const kv::dvd::RenderStatus& s) { return s.iNumStreamsFailed > 0; },
     "Can't render one or more stream."},
};

// There is no system message table for these codes on Linux: the code itself is the text.
QString systemText(std::int32_t code) {
  // The code is printed unsigned as eight lowercase hex digits: 5 gives "Video port error
  // 0x00000005." and -1 gives "Video port error 0xffffffff.".
  return QStringLiteral("Video port error 0x%1.")
      .arg(static_cast<std::uint32_t>(code), 8, 16, QLatin1Char('0'));
}

}  // namespace

QStringList dvdRenderFailureMessages(const kv::dvd::RenderResult& result) {
  using kv::dvd::RenderCode;
  switch (result.code) {
    case RenderCode::BuildFailed:
      return {QStringLiteral(
          "Some basic error occurred in building the graph.\r"
          "Possibilities include the DVD Navigator filter or the video or audio renderer not "
          "instantiating,\r"
          "a trivial connection or pin enumeration failing, or none of the streams rendering.")};
    case RenderCode::NoVideoDecoder:
      return {QStringLiteral(
          "There isn't enough hardware or software decoders to decode all streams.")};
    case RenderCode::NoBin: return {QStringLiteral("Invalid Argument.")};
    // This case can yield no box at all when hrVPEStatus is zero and no flag is set.
    case RenderCode::NoVolume: {
      QStringList messages;
      if (result.status.hrVPEStatus != 0) messages << systemText(result.status.hrVPEStatus);
      for (const StatusMessage& m : kPartialSuccess)
        if (m.applies(result.status)) messages << QString::fromLatin1(m.text);
      return messages;
    }
    default: return {};  // rendered, or a code the builder does not give
  }
}

std::uint64_t nonNegativeDiscId(std::uint64_t raw) {
  // Two's-complement negation: a raw value that reads as -5 gives 5, while the most negative value
  // stays 2^63.
  return static_cast<std::int64_t>(raw) < 0 ? ~raw + 1 : raw;
}

int decimalDigitCount(std::uint64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace kv::playback
