#pragma once
// The user's chosen file types and disc handlers written as the desktop's defaults, the
// freedesktop way: korvanedvd.desktop as the default application of each chosen MIME type in
// $XDG_CONFIG_HOME/mimeapps.list ([Default Applications], and listed in [Added Associations]).
//
// The default a chosen type had before is remembered (a small file in the user data folder), so
// that unticking the type gives it back, or removes the entry when there was none. A type the
// user did not choose is left alone unless its default is the player's. Every other line of
// mimeapps.list stays as it was. Platform-free logic (Qt Core); see docs/ARCHITECTURE.md.

#include "desktop/MimeAppsList.h"
#include "platform/Result.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::desktop {

inline constexpr const char* kDesktopId = "korvanedvd.desktop";

// What the player may be the default for, and what of it the user chose.
struct AssociationChoice {
  QStringList types;     // every type the player handles (the table's and the disc types)
  QSet<QString> chosen;  // those to point at the player
  QString desktopId = QString::fromLatin1(kDesktopId);
};

// Previous defaults: type → the [Default Applications] value it had before the player took it
// (empty: it had none).
using PreviousDefaults = QMap<QString, QString>;

// The edit itself on the parsed file and the remembered defaults.
void applyAssociations(MimeAppsList& list, PreviousDefaults& previous,
                       const AssociationChoice& choice);

// The remembered defaults as text ("type=value" lines) and back.
PreviousDefaults parsePreviousDefaults(const QString& text);
QString previousDefaultsText(const PreviousDefaults& previous);

// Reads both files, applies the choice, and writes what changed (each file atomically, the
// remembered defaults first). A missing file counts as empty; a file that exists and cannot
// be read leaves both untouched (failure). Returns whether mimeapps.list changed.
Result<bool> updateAssociations(const QString& mimeAppsPath, const QString& previousPath,
                                const AssociationChoice& choice);

// Writes `text` (UTF-8) aside and renames it over `path`, making the folder when missing.
Result<> writeAtomically(const QString& path, const QString& text);

}  // namespace kv::desktop
