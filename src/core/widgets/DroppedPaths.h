#pragma once
// The local files and folders of a drag from the file manager; none for anything else.

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace kv::core {

inline QStringList droppedPaths(const QMimeData* data) {
  QStringList paths;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

}  // namespace kv::core
