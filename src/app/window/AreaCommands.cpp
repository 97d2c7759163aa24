#include "app/window/AreaCommands.h"

#include "core/PlayerCore.h"
#include "playback/TransportTables.h"

#include <cmath>

namespace kv::app {

using skin::AreaAction;
using namespace kv::playback;

namespace {

// Areas that run a control's command; the control is a menu item, or the area itself where no
// menu item does the same.
struct AreaRoute {
  AreaAction action;
  const char* control;  // nullptr: the area's own name
};
// clang-format off
constexpr AreaRoute kRoutes[] = {
  {AreaAction::PlayIfNotPlaying, nullptr},          {AreaAction::PauseIfNotPaused, nullptr},
  {AreaAction::PlayPause, "Play1"},                 {AreaAction::Stop, "Stop1"},
  {AreaAction::Step, "Step1"},                      {AreaAction::Eject, "Eject1"},
  {AreaAction::PreviousChapter, "PreviousChapter1"}, {AreaAction::NextChapter, "NextChapter1"},
  {AreaAction::SpeedDown, "SpeedDown"},             {AreaAction::SpeedUp, "SpeedUp"},
  {AreaAction::GoToTime, "SpecifiedTime1"},         {AreaAction::Seek, nullptr},
  {AreaAction::VolumeUp, "VolumeUp1"},              {AreaAction::VolumeDown, "VolumeDown1"},
  {AreaAction::Mute, "Mute1"},                      {AreaAction::Configure, "Configure1"},
  {AreaAction::About, "About1"},                    {AreaAction::OpenHelp, "N123"},
  {AreaAction::FullScreen, "VideoWindow_7"},        {AreaAction::Minimize, nullptr},
  {AreaAction::PowerOff, "Exit1"},                  {AreaAction::ToggleOsd, "OSDonoff1"},
  {AreaAction::NextSubtitle, "NextSubtitle"},       {AreaAction::NextAudio, "NextAudio"},
  {AreaAction::NextAngle, "NexiAngle"},             {AreaAction::ShiftLeft, "VideoWindow_8"},
  {AreaAction::ShiftRight, "VideoWindow_9"},        {AreaAction::ShiftUp, "VideoWindow_10"},
  {AreaAction::ShiftDown, "VideoWindow_11"},        {AreaAction::CenterPicture, "VideoWindow_12"},
  {AreaAction::ZoomIn, "ZoomUp"},                   {AreaAction::ZoomOut, "ZoomDown"},
  {AreaAction::NumberEntry, nullptr},
};
// clang-format on

// The fast-scan item of a rate, in the given direction.
std::optional<AreaControl> fastScanControl(ScanDirection direction, int rate) {
  const int tag = int(std::lround(rate * 10.0));
  for (const FastScanItem& item : fastScanItems())
    if (item.tag == tag)
      return AreaControl{
          QString::fromLatin1(direction == ScanDirection::Forward ? item.forwardName
                                                                  : item.backwardName),
          std::nullopt};
  return std::nullopt;
}

}  // namespace

std::optional<AreaControl> controlOfArea(const skin::AreaCommand& c) {
  if (!c.def) return std::nullopt;
  const AreaAction action = c.def->action;
  if (action == AreaAction::FastBackward)
    return fastScanControl(ScanDirection::Backward, c.def->arg);
  if (action == AreaAction::FastForward) return fastScanControl(ScanDirection::Forward, c.def->arg);
  // The aspect buttons are named as their menu items ("AR1" .. "AR6") and run them, Tag and all.
  if (action == AreaAction::AspectMode || action == AreaAction::CustomAspect)
    return AreaControl{QString::fromUtf8(c.def->name), std::nullopt};
  for (const AreaRoute& route : kRoutes) {
    if (route.action != action) continue;
    if (route.control) return AreaControl{QString::fromLatin1(route.control), std::nullopt};
    // The area's own command takes the seek bar's position or the number the area stands for.
    const int argument = action == AreaAction::Seek ? c.value : c.def->arg;
    return AreaControl{QString::fromUtf8(c.def->name), argument};
  }
  return std::nullopt;
}

void registerAreaCommands(core::PlayerCore& core) {
  input::CommandRegistry& commands = core.commands();
  Transport& t = core.transport();
  commands.add(QStringLiteral("play-unless-playing"), {QStringLiteral("Play")}, [&core, &t](int) {
    if (core.state().playState != PlayState::Playing) t.playPause();
  });
  commands.add(QStringLiteral("pause-unless-paused"), {QStringLiteral("Pause")}, [&core, &t](int) {
    if (core.state().playState != PlayState::Paused) t.playPause();
  });
  commands.add(QStringLiteral("seek-to-bar"), {QStringLiteral("Navigational")},
               [&core, &t](int position) {
                 if (!core.graph().graphActive()) return;
                 const PlayerState& s = core.state();
                 if (isDvdKind(s.sourceKind)) {
                   const skin::DvdTime time = skin::dvdSeekTime(position, s.duration);
                   t.seekTo(std::int64_t(time.hours) * 3600 + time.minutes * 60 + time.seconds);
                 } else {
                   t.seekTo(skin::seekTarget(position, s.duration));
                 }
               });
  QStringList numberKeys;
  for (const skin::AreaDef& def : skin::areaTable(skin::SkinWindowKind::ControlPanel))
    if (def.action == AreaAction::NumberEntry) numberKeys << QString::fromUtf8(def.name);
  commands.add(QStringLiteral("type-number"), numberKeys, [&t](int number) {
    if (number > 0) t.typeNumber(number);
  });
}

}  // namespace kv::app
