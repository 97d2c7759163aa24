/*
 * Per-media-group graph recipes held as constexpr tables: lists of named members to attach,
 * ordered pin steps, and the recipe rows that tie them to a group with a failure policy and a
 * video result. Short aliases stand for the shared named-filter constants so the rows stay
 * readable. The accessors return spans over static arrays, so the views stay valid for the whole
 * program. recipeFor picks a row by group, and the fallback and disc-track lists are exposed on
 * their own for callers outside the per-group recipes.
 */
#include "playback/GraphRecipes.h"

#include "playback/NamedFilters.h"

namespace kv::playback {

namespace {

using media::MediaGroup;
using sv = std::string_view;
constexpr sv DSP = kDspFilter;
constexpr sv WIN = kVideoWindow;
constexpr sv REND = kAudioRenderer;
constexpr sv OSD = kEffectFilter;
// The renderer's input pin. Every step that ends at REND targets it, whether it comes from the DSP
// filter or, for Ogg, straight from the decoder.
constexpr sv RENDERED = "Audio Input pin (rendered)";

// A Render recipe lists only what to attach; the decoder bin builds the rest of the graph around
// these members.
constexpr sv kMpegProgram[] = {DSP, "Audio_Decoder", "Mixer",     REND,         OSD,
                               WIN, "Mpeg2_Dem",     "VCDSource", "FileSource", "MpegI_Sp"};
// Per the header, these members are attached in addition for ".VOB" files, on top of kMpegProgram.
constexpr sv kVobExtra[] = {"VOBSource", "Video_Decoder"};
constexpr sv kAviMp4[] = {DSP, "Mpeg4_Dec", "Mpeg4_Dec1", "Audio_Decoder",
                          OSD, WIN,         "Avi_Sp",     "AVC"};
constexpr sv kMatroska[] = {DSP, "HaaMedia",  "Video_Decoder", "Audio_Decoder", OSD,
                            WIN, "RealVideo", "RealAudio",     "Mpeg4_Dec",     "Mpeg4_Dec1"};
constexpr sv kMonkeys[] = {REND, "MKSource", DSP};
constexpr sv kPlainAudio[] = {DSP};
constexpr sv kPicture[] = {WIN};
constexpr sv kOther[] = {DSP, OSD, WIN};

constexpr sv kAc3[] = {DSP, "Audio_Decoder", REND, "AC3Source"};
// Each step reads: source member, its candidate output pins, destination pin, destination member.
// The steps run in order, so a member is linked into the chain before the next step uses its
// output.
constexpr PinStep kAc3Steps[] = {
    {"AC3Source", {"1"}, "In", "Audio_Decoder"},
    {"Audio_Decoder", {"Out"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kModule[] = {DSP, REND, "MODSource"};
constexpr PinStep kModuleSteps[] = {
    {"MODSource", {"1"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kMpegAudio[] = {DSP, REND, "FileSource", "MpegI_Sp", "MP3_Dec"};
constexpr PinStep kMpegAudioSteps[] = {
    {"FileSource", {"Output"}, "Input", "MpegI_Sp"},
    {"MpegI_Sp", {"Audio"}, "In", "MP3_Dec"},
    {"MP3_Dec", {"Out"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kReal[] = {DSP, "Audio_Decoder", "Mixer",     REND,       OSD,
                        WIN, "RealSource",    "RealVideo", "RealAudio"};
// The video branch comes first and passes through the effect filter into the mixer's "Input0". The
// audio branch follows from the same source member.
constexpr PinStep kRealSteps[] = {
    {"RealSource", {"Output 01 (Video Stream)"}, "In", "RealVideo"},
    {"RealVideo", {"Out"}, "In", OSD},
    {OSD, {"Out"}, "Input0", "Mixer"},
    {"Mixer", {"Output"}, "In", WIN},
    {"RealSource", {"Output 00 (Audio Stream)"}, "In", "RealAudio"},
    {"RealAudio", {"Out"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kWindowsMedia[] = {DSP, "Audio_Decoder", "Mixer",   REND,     OSD,
                                WIN, "WMSource",      "WMVideo", "WMAudio"};
constexpr PinStep kWindowsMediaSteps[] = {
    {"WMSource", {"Raw Video 1"}, "in0", "WMVideo"},
    {"WMVideo", {"out0"}, "In", OSD},
    {OSD, {"Out"}, "Input0", "Mixer"},
    {"Mixer", {"Output"}, "In", WIN},
    {"WMSource", {"Raw Audio 0"}, "in0", "WMAudio"},
    {"WMAudio", {"out0"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kTransport[] = {DSP, "Video_Decoder", "Audio_Decoder", REND, "Mixer", OSD,
                             WIN, "Mpeg2_Dem",     "FileSource"};
// The demultiplexer's video and AC3 pins are named after the program number. The five alternatives
// cover programs 0 to 4, which fills PinStep's fixed array of five. The first pin that connects
// wins, so a stream carried only in a higher program fails the step.
constexpr PinStep kTransportSteps[] = {
    {"FileSource", {"Output"}, "Input", "Mpeg2_Dem"},
    {"Mpeg2_Dem",
     {"Video (ID 224 @ Prog# 0)", "Video (ID 224 @ Prog# 1)", "Video (ID 224 @ Prog# 2)",
      "Video (ID 224 @ Prog# 3)", "Video (ID 224 @ Prog# 4)"},
     "Video In",
     "Video_Decoder"},
    {"Video_Decoder", {"Video Out"}, "In", OSD},
    {OSD, {"Out"}, "Input0", "Mixer"},
    {"Mixer", {"Output"}, "In", WIN},
    {"Mpeg2_Dem",
     {"AC3 (Lang : unknown, ID 189 @ Prog# 0)", "AC3 (Lang : unknown, ID 189 @ Prog# 1)",
      "AC3 (Lang : unknown, ID 189 @ Prog# 2)", "AC3 (Lang : unknown, ID 189 @ Prog# 3)",
      "AC3 (Lang : unknown, ID 189 @ Prog# 4)"},
     "In",
     "Audio_Decoder"},
    {"Audio_Decoder", {"Out"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

constexpr sv kOgg[] = {REND, "OGGSource", "OGGDec"};
// The trailing true sets triedAfterFailure, so the decoder-to-renderer link is still attempted
// when the Vorbis pin step failed.
constexpr PinStep kOggSteps[] = {
    {"OGGSource", {"Vorbis 0"}, "In", "OGGDec"},
    {"OGGDec", {"Out"}, RENDERED, REND, true},
};

// The same three members as kOther. This list serves the fallback render that FallbackRender and
// RenderInstead fall back to.
constexpr sv kFallback[] = {DSP, OSD, WIN};

constexpr sv kVideoCd[] = {DSP, "Audio_Decoder", "Mixer",     REND,        OSD,
                           WIN, "Mpeg2_Dem",     "VCDSource", "FileSource"};
constexpr sv kAudioCd[] = {DSP, "Audio_Decoder", REND, "CDSource", "WAVEParser"};
constexpr PinStep kAudioCdSteps[] = {
    {"CDSource", {"Output"}, "input pin", "WAVEParser"},
    {"WAVEParser", {"output"}, "In", DSP},
    {DSP, {"Out"}, RENDERED, REND},
};

using K = RecipeKind;
using F = OnFailure;
using V = VideoResult;

// In the order of the media groups.
constexpr GraphRecipe kRecipes[] = {
    {MediaGroup::Ac3,
     K::Pins,
     false,
     kAc3,
     {},
     "AC3Source",
     true,
     kAc3Steps,
     F::RenderInstead,
     V::Unchanged},
    {MediaGroup::Module,
     K::Pins,
     false,
     kModule,
     {},
     "MODSource",
     true,
     kModuleSteps,
     F::RenderInstead,
     V::Unchanged},
    {MediaGroup::MpegProgram,
     K::Render,
     false,
     kMpegProgram,
     kVobExtra,
     {},
     false,
     {},
     F::EndRecipe,
     V::True},
    {MediaGroup::RealMedia,
     K::Pins,
     false,
     kReal,
     {},
     "RealSource",
     false,
     kRealSteps,
     F::FallbackRender,
     V::True},
    {MediaGroup::MpegAudio,
     K::Pins,
     false,
     kMpegAudio,
     {},
     "FileSource",
     false,
     kMpegAudioSteps,
     F::RenderInstead,
     V::Unchanged},
    {MediaGroup::WindowsMedia,
     K::Pins,
     false,
     kWindowsMedia,
     {},
     "WMSource",
     false,
     kWindowsMediaSteps,
     F::FallbackRender,
     V::True},
    {MediaGroup::TransportStream,
     K::Pins,
     false,
     kTransport,
     {},
     "FileSource",
     false,
     kTransportSteps,
     F::FallbackRender,
     V::True},
    {MediaGroup::AviMp4, K::Render, false, kAviMp4, {}, {}, false, {}, F::EndRecipe, V::True},
    {MediaGroup::Matroska,
     K::Render,
     false,
     kMatroska,
     {},
     {},
     false,
     {},
     F::EndRecipe,
     V::OnlyForMkv},
    {MediaGroup::Ogg,
     K::Pins,
     false,
     kOgg,
     {},
     "OGGSource",
     false,
     kOggSteps,
     F::FallbackRender,
     V::Unchanged},
    {MediaGroup::MonkeysAudio,
     K::Render,
     false,
     kMonkeys,
     {},
     {},
     false,
     {},
     F::EndRecipe,
     V::Unchanged},
    {MediaGroup::PlainAudio,
     K::Render,
     true,
     kPlainAudio,
     {},
     {},
     false,
     {},
     F::EndRecipe,
     V::Unchanged},
    {MediaGroup::Picture, K::Render, true, kPicture, {}, {}, false, {}, F::EndRecipe, V::Unchanged},
    {MediaGroup::Other, K::Render, true, kOther, {}, {}, false, {}, F::EndRecipe, V::True},
};

}  // namespace

// The span views static storage, so callers may keep it.
std::span<const GraphRecipe> graphRecipes() { return kRecipes; }

// A linear scan that returns the first row whose group matches.
const GraphRecipe& recipeFor(media::MediaGroup group) {
  for (const auto& r : kRecipes)
    if (r.group == group) return r;
  // A group with no row gets the last one, the Other recipe (render with DSP, OSD and window,
  // HasVideo true). Adding a row after Other would silently change this default.
  return kRecipes[std::size(kRecipes) - 1];
}

std::span<const std::string_view> fallbackAttach() { return kFallback; }
// The Video CD list has no pin steps: the track is rendered with these members.
std::span<const std::string_view> videoCdAttach() { return kVideoCd; }
std::span<const std::string_view> audioCdAttach() { return kAudioCd; }
// CDSource's "Output" goes into WAVEParser, then the DSP filter, then the renderer. Per the
// header, the first failing connection ends the start.
std::span<const PinStep> audioCdSteps() { return kAudioCdSteps; }

}  // namespace kv::playback
