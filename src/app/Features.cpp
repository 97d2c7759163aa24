/*
 * Registers the player's features with one registry: kFeatures holds one registration function per
 * feature, and registerFeatures calls each in the array's order, handing every one the same
 * FeatureRegistry.
 */
#include "app/Features.h"

#include "audio/widgets/AudioFeature.h"
#include "lists/widgets/ListsFeature.h"
#include "marks/widgets/MarksFeature.h"
#include "media/widgets/OpenFeature.h"
#include "navigation/widgets/NavigationFeature.h"
#include "options/widgets/OptionsFeature.h"
#include "playback/widgets/TransportFeature.h"
#include "subtitles/widgets/SubtitleFeature.h"
#include "video/widgets/VideoFeature.h"
#include "visual/widgets/VisualFeature.h"

namespace kv::app {

namespace {
// One line a feature.
constexpr core::Feature kFeatures[] = {
    playback::registerTransportFeature, open_dialogs::registerOpenFeature,
    subtitles::registerSubtitleFeature, navigation::registerNavigationFeature,
    marks::registerMarksFeature,        lists::registerListsFeature,
    video::registerVideoFeature,        visual::registerVisualFeature,
    audio::registerAudioFeature,        options::registerOptionsFeature,
};
}  // namespace

void registerFeatures(core::FeatureRegistry& features) {
  // A new feature needs only its line in kFeatures; nothing else here names it.
  for (core::Feature feature : kFeatures) feature(features);
}

}  // namespace kv::app
