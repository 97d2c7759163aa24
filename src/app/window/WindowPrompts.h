#pragma once
// The windows' answers to the player core's questions: the dialog host (page D to open a media
// file, page B to go to a time, each put in by its feature) and the skinned file dialog, made
// when first asked for, in the language and skin in force, with the hot keys stepped aside
// while they are shown.

#include "core/PlayerCore.h"
#include "core/UserPrompts.h"
#include "core/widgets/FeatureRegistry.h"

#include <QObject>

#include <map>

class QWidget;

namespace kv::open_dialogs {
class DialogHost;
class FileDialog;
}  // namespace kv::open_dialogs

namespace kv::app {

class WindowPrompts : public QObject, public core::UserPrompts {
  Q_OBJECT
 public:
  // `mainWindow` parents the dialogs; they open centred over it.
  WindowPrompts(core::PlayerCore& core, QWidget& mainWindow);
  ~WindowPrompts() override;

  open_dialogs::DialogHost& dialogHost();
  open_dialogs::FileDialog& fileDialog();
  // A feature's page of the dialog host (made with the host, or at once when it exists).
  void addDialogPage(open::DialogMode mode, core::FeatureRegistry::DialogPageFactory factory);
  // The dialog host with the page of `mode`, until it closes; true when its OK accepted.
  bool showPage(open::DialogMode mode);
  // The dialogs made so far take the skin of the working folder.
  void applySkin(const QString& workFolder);

  core::MediaFileChoice chooseMediaFile() override;
  QString chooseFile(const QStringList& filterEntries) override;
  QString chooseFolder(const QString& startFolder) override;
  std::optional<std::int64_t> chooseTime(std::int64_t duration) override;
  std::optional<core::ResumeChoice> askResume(bool resumePreselected) override;

 signals:
  // An information box a dialog asks for.
  void informationShown(const QString& text);

 private:
  QString line(int number) const;

  core::PlayerCore& core_;
  QWidget& mainWindow_;
  open_dialogs::DialogHost* host_ = nullptr;
  bool hostHoldsKeys_ = false;  // the host is up and holds the hot keys
  open_dialogs::FileDialog* files_ = nullptr;
  std::map<open::DialogMode, core::FeatureRegistry::DialogPageFactory> pages_;
};

}  // namespace kv::app
