#pragma once
// Adds dropped or chosen files and folders to the current playlist: files as they are, M3U
// files by their entries, folders searched for the list file types (off the UI thread, with the
// please-wait popup and Cancel). Without a playlist a new one is made under the offered name. A
// drop on the picture also plays the first file added.

#include "core/PlayerCore.h"
#include "lists/PlaylistBrowser.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kv::lists {

class SearchRunner;

class PlaylistAdder : public QObject {
  Q_OBJECT
 public:
  PlaylistAdder(core::PlayerCore& core, PlaylistBrowser& browser, QObject* parent = nullptr);
  ~PlaylistAdder() override;

  // `over`: the window the please-wait popup shows over while folders are searched.
  void add(const QStringList& paths, bool play, QWidget* over);
  bool searching() const;

 signals:
  // What the last add left out (folders not read, links not followed); empty when nothing.
  void noted(const QString& note);

 private:
  void addFound(const QStringList& files, bool play);

  core::PlayerCore& core_;
  PlaylistBrowser& browser_;
  QPointer<SearchRunner> runner_;
};

}  // namespace kv::lists
