#include "subtitles/widgets/SubtitleFeature.h"

#include "subtitles/SubtitleCommands.h"

namespace kv::subtitles {

void registerSubtitleFeature(core::FeatureRegistry& features) {
  registerSubtitleCommands(features.commands(), features.core().subtitles());
}

}  // namespace kv::subtitles
