#include "marks/ResumeState.h"

#include "dvd/Navigator.h"
#include "marks/BookmarkFile.h"
#include "marks/BookmarkNames.h"
#include "marks/Bookmarks.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

namespace kv::marks {

namespace keys = kv::settings::keys;

namespace {
enum AutoState { Ask = 1, NeverResume = 2, AlwaysResume = 3 };
enum Answer { Beginning = 1, Resume = 2 };
}  // namespace

ResumeState::ResumeState(const playback::PlayerState& state, playback::FilterGraph& graph,
                         QObject* parent)
    : QObject(parent), s_(state), graph_(graph) {}

QString ResumeState::filePath() const {
  return bookmarkFolder() + QLatin1Char('/') + resumeFileName(s_.discId);
}

void ResumeState::save() {
  if (!playback::isDvdKind(s_.sourceKind) || !s_.resumeAllowed || !graph_.graphActive()) return;
  kv::dvd::INavigator* nav = graph_.dvdNavigator();
  if (!nav) return;
  if (const Result<> written = writeBookmarkFile(filePath(), nav->saveState()); !written)
    emit problem(QStringLiteral("The place to resume the DVD from could not be saved: ") +
                 written.error());
}

void ResumeState::discard() { QFile::remove(filePath()); }

Result<> ResumeState::restore() {
  kv::dvd::INavigator* nav = graph_.graphActive() ? graph_.dvdNavigator() : nullptr;
  if (!nav) return failure(QStringLiteral("no DVD plays"));
  // Read from the folder itself, even when the file was found in a subfolder.
  const Result<std::vector<std::uint8_t>> state = readBookmarkFile(filePath());
  if (!state) return failure(state.error());
  if (!nav->restoreState(*state)) return failure(QStringLiteral("the disc refused the place"));
  return success();
}

void ResumeState::offer(core::UserPrompts* prompts) {
  QCoreApplication::processEvents();
  if (!playback::isDvdKind(s_.sourceKind) || !graph_.graphActive()) return;
  QDirIterator it(bookmarkFolder(), {resumeFileName(s_.discId)}, QDir::Files,
                  QDirIterator::Subdirectories);
  if (!it.hasNext()) return;
  const int autoState = settings::read(keys::player::AutoState);
  bool resume = autoState == AlwaysResume;
  if (autoState == Ask) {
    graph_.pause();
    const bool preselectResume = settings::read(keys::window_state::AutoState) == Resume;
    const std::optional<core::ResumeChoice> choice =
        prompts ? prompts->askResume(preselectResume) : std::nullopt;
    if (choice) {
      settings::write(keys::window_state::AutoState, choice->resume ? Resume : Beginning);
      if (choice->dontAskAgain)
        settings::write(keys::player::AutoState, choice->resume ? AlwaysResume : NeverResume);
      resume = choice->resume;
    }
  } else if (autoState != AlwaysResume) {
    return;
  }
  // A file that cannot be read leaves playback at the beginning, as a refused place does.
  if (resume) {
    if (const Result<> restored = restore(); !restored)
      qWarning("the DVD could not resume: %s", qPrintable(restored.error()));
  }
  graph_.run();
}

}  // namespace kv::marks
