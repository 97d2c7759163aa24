/*
 * Static table of named graph members: each entry ties a name used by recipes and start code to a
 * role, a list of GStreamer factories in preference order, and its pin definitions. A pin
 * definition gives a pin name, a direction, and either a fixed element pad name or, for pads added
 * at run time, a media-type prefix; the transport-stream pins carry two further numbers each.
 * Lookups are linear scans by exact name and return null when nothing matches. A separate list
 * fixes the order in which members are cleared from the graph.
 */
#include "playback/NamedFilters.h"

namespace kv::playback {

namespace {

using D = PadDirection;

// Factories, best first. A component none of whose factories is installed is absent from the
// graph, as an unregistered module would be.
constexpr const char* kDsp[] = {"kvdsp"};
constexpr const char* kOsd[] = {"kveffectfilter"};
// The first installed factory is used, e.g. avdec_mpeg2video only when mpeg2dec is absent.
constexpr const char* kMpeg2Video[] = {"mpeg2dec", "avdec_mpeg2video"};
constexpr const char* kAc3Audio[] = {"a52dec", "avdec_ac3"};
// The mixer is a plain videoconvert, one input and one output, matching its Input0 and Output
// pins.
constexpr const char* kMixer[] = {"videoconvert"};
constexpr const char* kFileSource[] = {"filesrc"};
// parsebin backs both the MPEG-1 splitter and the AC3 source, which differ only in their pins.
constexpr const char* kParse[] = {"parsebin"};
constexpr const char* kTsDemux[] = {"tsdemux"};
// One demultiplexer factory backs both VOBSource and VCDSource.
constexpr const char* kPsDemux[] = {"mpegpsdemux"};
constexpr const char* kCdda[] = {"cdiocddasrc"};
// The CD reader already delivers PCM; the parser behind it is a pass-through converter.
constexpr const char* kPcmParser[] = {"audioconvert"};
constexpr const char* kModule[] = {"openmptdec", "modplug"};
constexpr const char* kMp3[] = {"mpg123audiodec", "avdec_mp3"};
constexpr const char* kRmDemux[] = {"rmdemux"};
constexpr const char* kRealVideo[] = {"avdec_rv40", "avdec_rv30", "avdec_rv20", "avdec_rv10"};
constexpr const char* kRealAudio[] = {"avdec_cook", "avdec_real_288", "avdec_ra_144"};
constexpr const char* kAsfDemux[] = {"asfdemux"};
constexpr const char* kWmVideo[] = {"avdec_wmv3", "avdec_wmv2", "avdec_wmv1"};
constexpr const char* kWmAudio[] = {"avdec_wmav2", "avdec_wmav1", "avdec_wmapro"};
constexpr const char* kOggDemux[] = {"oggdemux"};
constexpr const char* kVorbis[] = {"vorbisdec", "avdec_vorbis"};
constexpr const char* kMkvDemux[] = {"matroskademux"};
// The APE demultiplexer backs the MKSource entry, which has only a first-audio pin.
constexpr const char* kApe[] = {"avdemux_ape"};
constexpr const char* kAviDemux[] = {"avidemux"};
constexpr const char* kMpeg4[] = {"avdec_mpeg4"};
constexpr const char* kMsMpeg4[] = {"avdec_msmpeg4", "avdec_msmpeg4v2", "avdec_msmpeg4v1"};
constexpr const char* kH264[] = {"avdec_h264"};
// Built by the graph itself, with the sinks the environment chooses.
constexpr const char* kRendered[] = {"audioconvert"};
constexpr const char* kWindow[] = {"videoconvert"};

// Maps In to the element's sink pad and Out to its src pad; most decoders share these pins.
constexpr PinDef kInOut[] = {{"In", D::In, "sink"}, {"Out", D::Out, "src"}};
constexpr PinDef kVideoDecoderPins[] = {{"Video In", D::In, "sink"}, {"Video Out", D::Out, "src"}};
constexpr PinDef kRendererPins[] = {{"Audio Input pin (rendered)", D::In, "sink"}};
constexpr PinDef kWindowPins[] = {{"In", D::In, "sink"}};
constexpr PinDef kMixerPins[] = {{"Input0", D::In, "sink"}, {"Output", D::Out, "src"}};
constexpr PinDef kFileSourcePins[] = {{"Output", D::Out, "src"}};
// These output pins have no fixed pad name, only a media-type prefix such as "audio/".
constexpr PinDef kSplitterPins[] = {
    {"Input", D::In, "sink"}, {"Audio", D::Out, "", "audio/"}, {"Video", D::Out, "", "video/"}};
// Five video and five AC3 pins, one per program from 0 to 4, besides the single input.
constexpr PinDef kTsDemuxPins[] = {
    {"Input", D::In, "sink"},
    {"Video (ID 224 @ Prog# 0)", D::Out, "", "video/", 0, 0},
    {"Video (ID 224 @ Prog# 1)", D::Out, "", "video/", 0, 1},
    {"Video (ID 224 @ Prog# 2)", D::Out, "", "video/", 0, 2},
    {"Video (ID 224 @ Prog# 3)", D::Out, "", "video/", 0, 3},
    {"Video (ID 224 @ Prog# 4)", D::Out, "", "video/", 0, 4},
    {"AC3 (Lang : unknown, ID 189 @ Prog# 0)", D::Out, "", "audio/x-ac3", 0, 0},
    {"AC3 (Lang : unknown, ID 189 @ Prog# 1)", D::Out, "", "audio/x-ac3", 0, 1},
    {"AC3 (Lang : unknown, ID 189 @ Prog# 2)", D::Out, "", "audio/x-ac3", 0, 2},
    {"AC3 (Lang : unknown, ID 189 @ Prog# 3)", D::Out, "", "audio/x-ac3", 0, 3},
    {"AC3 (Lang : unknown, ID 189 @ Prog# 4)", D::Out, "", "audio/x-ac3", 0, 4},
};
constexpr PinDef kCdSourcePins[] = {{"Output", D::Out, "src"}};
// Pin names are matched exactly, so recipes must ask for "input pin" in lower case here.
constexpr PinDef kWaveParserPins[] = {{"input pin", D::In, "sink"}, {"output", D::Out, "src"}};
constexpr PinDef kFirstAudioPins[] = {{"1", D::Out, "", "audio/"}};
// Unlike the other file readers' outputs, MODSource's pin is a fixed src pad, not a media prefix.
constexpr PinDef kModulePins[] = {{"1", D::Out, "src"}};
constexpr PinDef kRealSourcePins[] = {{"Output 01 (Video Stream)", D::Out, "", "video/"},
                                      {"Output 00 (Audio Stream)", D::Out, "", "audio/"}};
constexpr PinDef kWmSourcePins[] = {{"Raw Video 1", D::Out, "", "video/"},
                                    {"Raw Audio 0", D::Out, "", "audio/"}};
constexpr PinDef kDmoPins[] = {{"in0", D::In, "sink"}, {"out0", D::Out, "src"}};
constexpr PinDef kOggSourcePins[] = {{"Vorbis 0", D::Out, "", "audio/x-vorbis"}};

using R = FilterRole;

// findNamedFilter returns the first entry with a name, so names must not repeat; Line21 has no
// factories and no pins, so it can be detached by name but builds nothing.
constexpr NamedFilterDef kFilters[] = {
    {kDspFilter, R::Element, kDsp, kInOut},
    {kVideoWindow, R::VideoWindow, kWindow, kWindowPins},
    {"Video_Decoder", R::Element, kMpeg2Video, kVideoDecoderPins},
    {"Audio_Decoder", R::Element, kAc3Audio, kInOut},
    {kEffectFilter, R::Element, kOsd, kInOut},
    {kAudioRenderer, R::AudioRenderer, kRendered, kRendererPins},
    {"Mixer", R::Element, kMixer, kMixerPins},
    {"Line21", R::Element, {}, {}},  // never attached, only detached
    {"FileSource", R::Element, kFileSource, kFileSourcePins},
    {"MpegI_Sp", R::Element, kParse, kSplitterPins},
    {"Mpeg2_Dem", R::Element, kTsDemux, kTsDemuxPins},
    {"VOBSource", R::FileReader, kPsDemux, kSplitterPins},
    {"VCDSource", R::FileReader, kPsDemux, kSplitterPins},
    {"CDSource", R::Element, kCdda, kCdSourcePins},
    {"WAVEParser", R::Element, kPcmParser, kWaveParserPins},
    {"AC3Source", R::FileReader, kParse, kFirstAudioPins},
    {"MODSource", R::FileReader, kModule, kModulePins},
    {"MP3_Dec", R::Element, kMp3, kInOut},
    {"RealSource", R::FileReader, kRmDemux, kRealSourcePins},
    {"RealVideo", R::Element, kRealVideo, kInOut},
    {"RealAudio", R::Element, kRealAudio, kInOut},
    {"WMSource", R::FileReader, kAsfDemux, kWmSourcePins},
    {"WMVideo", R::Element, kWmVideo, kDmoPins},
    {"WMAudio", R::Element, kWmAudio, kDmoPins},
    {"OGGSource", R::FileReader, kOggDemux, kOggSourcePins},
    {"OGGDec", R::Element, kVorbis, kInOut},
    {"HaaMedia", R::Element, kMkvDemux, kSplitterPins},
    {"MKSource", R::FileReader, kApe, kFirstAudioPins},
    {"Avi_Sp", R::Element, kAviDemux, kSplitterPins},
    {"Mpeg4_Dec", R::Element, kMpeg4, kInOut},
    {"Mpeg4_Dec1", R::Element, kMsMpeg4, kInOut},
    {"AVC", R::Element, kH264, kInOut},
};

// Starts with the DSP and ends with the audio renderer; every table entry except kVideoWindow and
// kEffectFilter appears here.
constexpr std::string_view kFilterClearOrder[] = {
    kDspFilter,      "WMSource",      "WMAudio",    "WMVideo",   "Mpeg2_Dem",  "Avi_Sp",
    "Mpeg4_Dec",     "Mpeg4_Dec1",    "OGGSource",  "MpegI_Sp",  "RealSource", "RealVideo",
    "RealAudio",     "MODSource",     "WAVEParser", "CDSource",  "AC3Source",  "MP3_Dec",
    "OGGDec",        "MKSource",      "HaaMedia",   "VOBSource", "VCDSource",  "FileSource",
    "Video_Decoder", "Audio_Decoder", "Mixer",      "AVC",       "Line21",     kAudioRenderer,
};

}  // namespace

// The span views static storage, so it stays valid for the life of the program.
std::span<const NamedFilterDef> namedFilterTable() { return kFilters; }

// Linear scan over the 32 entries; a name outside the table gives null.
const NamedFilterDef* findNamedFilter(std::string_view name) {
  for (const auto& f : kFilters)
    if (f.name == name) return &f;
  return nullptr;
}

// Exact, case-sensitive match, e.g. "Input" and "input pin" are different pins; an unknown name
// gives null.
const PinDef* findPin(const NamedFilterDef& filter, std::string_view pin) {
  for (const auto& p : filter.pins)
    if (p.pin == pin) return &p;
  return nullptr;
}

std::span<const std::string_view> filterClearOrder() { return kFilterClearOrder; }

}  // namespace kv::playback
