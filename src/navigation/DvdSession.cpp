#include "navigation/DvdSession.h"

#include "navigation/LanguageNames.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QLoggingCategory>

namespace kv::navigation {

Q_LOGGING_CATEGORY(lcNavigation, "kv.navigation")

using namespace kv::playback;
using kv::dvd::Domain;
using kv::dvd::EventType;
using kv::dvd::MenuId;
namespace keys = kv::settings::keys;

namespace {

// clang-format off
constexpr DvdMenuCommand kMenuCommands[] = {
  {"dvd-title-menu",    "TitleMenu1",    MenuId::Title,      "Title Menu"},
  {"dvd-chapter-menu",  "ChapterMenu1",  MenuId::Chapter,    "Chapter Menu"},
  {"dvd-subtitle-menu", "SubtitleMenu1", MenuId::Subpicture, "Subtitle Menu"},
  {"dvd-audio-menu",    "AudioMenu1",    MenuId::Audio,      "Audio Menu"},
  {"dvd-angle-menu",    "AngleMenu1",    MenuId::Angle,      "Angle Menu"},
  {"dvd-root-menu",     "RootMenu1",     MenuId::Root,       "Root Menu"},
};
// clang-format on

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool isMenuDomain(Domain domain) {
  return domain == Domain::VideoManagerMenu || domain == Domain::VideoTitleSetMenu;
}

}  // namespace

std::span<const DvdMenuCommand> dvdMenuCommands() { return kMenuCommands; }

std::optional<MenuKey> menuKeyOf(int qtKey) {
  static constexpr struct {
    int key;
    MenuKey menuKey;
  } kKeys[] = {{Qt::Key_Up, MenuKey::Up},           {Qt::Key_Down, MenuKey::Down},
               {Qt::Key_Left, MenuKey::Left},       {Qt::Key_Right, MenuKey::Right},
               {Qt::Key_Return, MenuKey::Activate}, {Qt::Key_Enter, MenuKey::Activate},
               {Qt::Key_Backspace, MenuKey::Resume}};
  for (const auto& k : kKeys)
    if (k.key == qtKey) return k.menuKey;
  return std::nullopt;
}

DvdSession::DvdSession(PlayerStateMachine& state, FilterGraph& graph, Transport& transport,
                       DeferredTimers& timers, ChapterNavigation& chapters, QObject* parent)
    : QObject(parent),
      s_(state.state()),
      f_(state.fields()),
      graph_(graph),
      transport_(transport),
      timers_(timers),
      chapters_(chapters) {}

void DvdSession::setLanguage(const QString& displayLocale, const QString& angleWord) {
  displayLocale_ = displayLocale;
  if (!angleWord.isEmpty()) angleWord_ = angleWord;
}

// ---------------------------------------------------------------------------------------------
// Events

void DvdSession::onEvent(const dvd::DvdEvent& event) {
  if (!isDvdKind(s_.sourceKind)) return;
  switch (event.type) {
    case EventType::TitleChange:
      f_.title = event.title;
      trail_.title = event.title;
      trail_.titlesEntered.push_back(event.title);
      break;
    case EventType::ChapterStart: onChapterStart(event.title, event.chapter); break;
    case EventType::CurrentTime:
      f_.position = event.time.hours * 3600 + event.time.minutes * 60 + event.time.seconds;
      break;
    case EventType::DomainChange:
      trail_.domain = event.domain;
      if (event.domain == Domain::Stop) {
        timers_.start(TimerEntry::DvdStopDomain);
      } else if (isMenuDomain(event.domain) && s_.inMainTitle) {
        // Seeking, scanning and the stream menus wait until a title plays again.
        f_.inMainTitle = false;
        emit refreshRequested();
      }
      break;
    case EventType::Error:
      if (event.error == dvd::DvdError::InvalidDiscRegion) {
        qCInfo(lcNavigation, "the disc is not meant for this player's region");
        transport_.setPendingMessage(3);
        timers_.start(TimerEntry::StopWithMessage);
      }
      break;
  }
}

void DvdSession::onChapterStart(int title, int chapter) {
  if (title > 0) f_.title = title;
  f_.chapter = chapter;
  trail_.title = s_.title;
  trail_.chapter = chapter;
  trail_.domain = Domain::Title;
  if (kv::dvd::INavigator* n = nav()) {
    kv::dvd::TimeCode length;
    if (n->totalTitleTime(&length)) {
      f_.duration = std::int64_t{length.hours} * 3600 + length.minutes * 60 + length.seconds;
      emit durationChanged();
    }
  }
  transport_.postOsdMessage(QStringLiteral("TITLE: ") + twoDigits(s_.title) +
                            QStringLiteral(" CHAPTER: ") + twoDigits(s_.chapter));
  if (chapters_.list().kind != PartKind::DvdTitles) chapters_.scanDvd(rootCaption_);
  const bool mainTitle = s_.mainTitle > 0 && s_.title == s_.mainTitle;
  if (!s_.rerendering && !s_.inMainTitle && mainTitle) buildStreamMenus();
  f_.rerendering = false;
  f_.inMainTitle = mainTitle;
  f_.resumeAllowed = mainTitle;
  emit refreshRequested();
}

void DvdSession::buildStreamMenus() {
  kv::dvd::INavigator* n = nav();
  if (!n) return;
  StreamPreferences preferences;
  preferences.subtitleLcid = std::uint32_t(settings::read(keys::player::SubtitleCLID));
  preferences.audioLcid = std::uint32_t(settings::read(keys::player::AudioCLID));
  preferences.channels = settings::read(keys::audio::Channels);

  const kv::dvd::StreamState subpictures = n->subpictureState();
  f_.subtitleCount = subpictures.available;
  subtitleStreams_.assign(std::size_t(std::max(0, subpictures.available)), {});
  for (int i = 0; i < subpictures.available; ++i)
    n->subpictureAttributes(i, &subtitleStreams_[std::size_t(i)]);
  subtitles_ = buildSubtitleMenu(subtitleStreams_, preferences, displayLocale_);
  f_.subtitleIndex = subtitles_.chosen;
  n->selectSubpictureStream(s_.subtitleIndex);
  n->setSubpictureState(settings::read(keys::subtitle::Display));
  appliedSubpicture_.reset();

  const kv::dvd::StreamState audio = n->audioState();
  f_.audioCount = audio.available;
  audioStreams_.assign(std::size_t(std::max(0, audio.available)), {});
  for (int i = 0; i < audio.available; ++i) n->audioAttributes(i, &audioStreams_[std::size_t(i)]);
  audio_ = buildAudioMenu(audioStreams_, preferences, displayLocale_);
  f_.audioIndex = audio_.chosen;
  n->selectAudioStream(s_.audioIndex);

  // A title that reports no angles keeps the angle menu as it was.
  const kv::dvd::StreamState angles = n->angleState();
  if (angles.available > 0) {
    f_.angleCount = angles.available;
    if (s_.angleIndex >= angles.available) f_.angleIndex = 0;
    angles_ = buildAngleMenu(angles.available, s_.angleIndex, angleWord_);
    if (angles.current != s_.angleIndex + 1) n->selectAngle(s_.angleIndex + 1);
  }
  emit streamMenusChanged();
}

void DvdSession::onDvdStarted(const QString& rootCaption) {
  trail_ = DvdTrail{};
  rootCaption_ = rootCaption;
  // The disc's own events tell where it starts; the last disc's title and chapter are gone.
  f_.title = f_.chapter = 0;
  menusAvailable_.fill(true);
  pointerOffButton_ = true;
  f_.inMainTitle = false;
  f_.resumeAllowed = false;
  f_.subtitleChanged = f_.audioChanged = false;
  chapters_.scanDvd(rootCaption);
}

void DvdSession::finishAtStopDomain() {
  f_.resumeAllowed = false;
  transport_.stop();
}

void DvdSession::clear() {
  captions_.reset();
  emit captionsChanged();
  subtitles_ = audio_ = angles_ = StreamMenu{};
  subtitleStreams_.clear();
  audioStreams_.clear();
  f_.subtitleCount = f_.audioCount = f_.angleCount = 0;
  f_.subtitleIndex = f_.audioIndex = 0;
  appliedSubpicture_.reset();
  emit streamMenusChanged();
}

// ---------------------------------------------------------------------------------------------
// The refresh's part

QString DvdSession::subtitleLanguage() const {
  if (s_.subtitleIndex < 0 || s_.subtitleIndex >= int(subtitleStreams_.size())) return {};
  return englishLanguageName(subtitleStreams_[std::size_t(s_.subtitleIndex)].language);
}

QString DvdSession::audioLanguage() const {
  if (s_.audioIndex < 0 || s_.audioIndex >= int(audioStreams_.size())) return {};
  return englishLanguageName(audioStreams_[std::size_t(s_.audioIndex)].language);
}

void DvdSession::applyStreamDisplay(std::optional<bool> display) {
  kv::dvd::INavigator* n = nav();
  if (!display || !n) return;
  // Told once per change: the refresh runs after every command.
  const std::pair<int, bool> wanted{s_.subtitleIndex, *display};
  if (appliedSubpicture_ != wanted) {
    n->selectSubpictureStream(s_.subtitleIndex);
    n->setSubpictureState(*display);
    appliedSubpicture_ = wanted;
  }
  announceStreams();
}

void DvdSession::announceStreams() {
  if (s_.subtitleChanged) {
    f_.subtitleChanged = false;
    if (s_.subtitleIndex >= 0 && s_.subtitleIndex < int(subtitleStreams_.size())) {
      const std::string& code = subtitleStreams_[std::size_t(s_.subtitleIndex)].language;
      settings::write(keys::player::SubtitleCLID, int(languageLcid(code)));
      transport_.postOsdMessage(QStringLiteral("Subtitle: ") + englishLanguageName(code));
    }
  }
  if (s_.audioChanged) {
    f_.audioChanged = false;
    if (s_.audioIndex >= 0 && s_.audioIndex < int(audioStreams_.size())) {
      const dvd::AudioAttributes& a = audioStreams_[std::size_t(s_.audioIndex)];
      settings::write(keys::player::AudioCLID, int(languageLcid(a.language)));
      settings::write(keys::audio::Channels, a.channels);
      transport_.postOsdMessage(QStringLiteral("Audio: ") + englishLanguageName(a.language) +
                                audioDetails(a, audioFormatName(int(a.format), QString())));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

void DvdSession::showMenu(int commandIndex) {
  if (commandIndex < 0 || commandIndex >= int(std::size(kMenuCommands))) return;
  const DvdMenuCommand& chosen = kMenuCommands[std::size_t(commandIndex)];
  transport_.postOsdMessage(QString::fromLatin1(chosen.osdText));
  kv::dvd::INavigator* n = nav();
  if (!n) return;
  // Which menus the disc has decides which menu items stay enabled; only the chosen one is
  // shown.
  for (std::size_t i = 0; i < std::size(kMenuCommands); ++i)
    menusAvailable_[i] = n->hasMenu(kMenuCommands[i].menu);
  if (menusAvailable_[std::size_t(commandIndex)]) n->showMenu(chosen.menu);
  emit refreshRequested();
}

void DvdSession::nextSubtitle() {
  selectSubtitle(nextStreamIndex(s_.subtitleIndex, int(subtitles_.items.size())));
}

void DvdSession::nextAudio() {
  selectAudio(nextStreamIndex(s_.audioIndex, int(audio_.items.size())));
}

void DvdSession::nextAngle() {
  selectAngle(nextStreamIndex(s_.angleIndex, int(angles_.items.size())));
}

void DvdSession::selectSubtitle(int stream) {
  if (kv::dvd::INavigator* n = nav()) n->selectSubpictureStream(stream);
  f_.subtitleIndex = stream;
  subtitles_.chosen = stream;
  f_.subtitleChanged = true;
  appliedSubpicture_.reset();
  emit streamMenusChanged();
  emit refreshRequested();
}

void DvdSession::selectAudio(int stream) {
  if (kv::dvd::INavigator* n = nav()) n->selectAudioStream(stream);
  f_.audioIndex = stream;
  audio_.chosen = stream;
  f_.audioChanged = true;
  emit streamMenusChanged();
  emit refreshRequested();
}

void DvdSession::selectAngle(int tag) {
  if (kv::dvd::INavigator* n = nav()) n->selectAngle(tag + 1);
  f_.angleIndex = tag;
  angles_.chosen = tag;
  emit streamMenusChanged();
}

void DvdSession::setCaptionsOn(bool on) {
  captionsOn_ = on;
  captions_.reset();
  emit captionsChanged();
}

void DvdSession::setCaptionBackgroundTransparent(bool transparent) {
  captionBackgroundTransparent_ = transparent;
  emit captionsChanged();
}

void DvdSession::feedCaptions(const QByteArray& ccData) {
  if (!captionsOn_ || !isDvdKind(s_.sourceKind)) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(ccData.constData());
  if (captions_.feedCcData({bytes, std::size_t(ccData.size())})) emit captionsChanged();
}

bool DvdSession::inButtonMenu() const {
  kv::dvd::INavigator* n = nav();
  return n && isMenuDomain(n->location().domain) && n->buttonCount() > 0;
}

bool DvdSession::pointerMoved(int x, int y) {
  kv::dvd::INavigator* n = graph_.graphActive() ? nav() : nullptr;
  if (!n) return false;
  pointerOffButton_ = !n->selectAtPosition(x, y);
  return !pointerOffButton_;
}

bool DvdSession::pointerReleased(int x, int y) {
  kv::dvd::INavigator* n = graph_.graphActive() ? nav() : nullptr;
  return n && n->activateAtPosition(x, y);
}

bool DvdSession::menuKey(MenuKey key) {
  kv::dvd::INavigator* n = nav();
  if (key == MenuKey::Resume) return n && isMenuDomain(n->location().domain) && n->resume();
  if (!inButtonMenu()) return false;
  using kv::dvd::ButtonDirection;
  switch (key) {
    case MenuKey::Up: n->selectAdjacentButton(ButtonDirection::Up); break;
    case MenuKey::Down: n->selectAdjacentButton(ButtonDirection::Down); break;
    case MenuKey::Left: n->selectAdjacentButton(ButtonDirection::Left); break;
    case MenuKey::Right: n->selectAdjacentButton(ButtonDirection::Right); break;
    case MenuKey::Activate: n->activateButton(); break;
    case MenuKey::Resume: break;
  }
  return true;
}

}  // namespace kv::navigation
