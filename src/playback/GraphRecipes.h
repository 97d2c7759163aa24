#pragma once
// How each media group's graph is assembled: which named members are attached, in order, and
// then either the file is rendered (the decoder bin picks the rest) or the source is loaded
// and the listed pins are connected one by one. Data only; MediaStarter walks it.

#include "media/MediaClass.h"

#include <array>
#include <span>
#include <string_view>

namespace kv::playback {

enum class RecipeKind { Render, Pins };

// What a failed connection does to a pin recipe.
enum class OnFailure {
  EndRecipe,       // stop connecting; nothing is undone, no fallback
  FallbackRender,  // detachNamedMembers, attach DSP, OSD and window, render the file, HasVideo true
  RenderInstead,   // as FallbackRender, but HasVideo as the recipe says (a file without video
                   // stays without); also when the source cannot load the file
};

// HasVideo after the recipe (fallback render always gives true).
enum class VideoResult { True, Unchanged, OnlyForMkv };

struct PinStep {
  std::string_view from;
  // Alternatives tried in turn; the step succeeds with the first that connects.
  std::array<std::string_view, 5> fromPins;
  std::string_view toPin;
  std::string_view to;
  bool triedAfterFailure = false;  // run even when an earlier step failed
};

struct GraphRecipe {
  media::MediaGroup group;
  RecipeKind kind;
  bool clearAgain;  // detachNamedMembers once more before attaching
  std::span<const std::string_view> attach;
  std::span<const std::string_view> attachForVob;  // extra members for ".VOB"
  std::string_view source;                         // Pins: the member loaded with the file
  bool loadMustSucceed;                            // Pins: a failed load ends the recipe
  std::span<const PinStep> steps;
  OnFailure onFailure;
  VideoResult video;
};

std::span<const GraphRecipe> graphRecipes();
const GraphRecipe& recipeFor(media::MediaGroup group);

// The members of the fallback render.
std::span<const std::string_view> fallbackAttach();

// Disc tracks: the members a Video CD / Super Video CD track is rendered with, and those of an
// audio CD track with the connections made after the track is loaded into "CDSource" (the first
// failing connection ends the start).
std::span<const std::string_view> videoCdAttach();
std::span<const std::string_view> audioCdAttach();
std::span<const PinStep> audioCdSteps();

}  // namespace kv::playback
