#pragma once
// The file types the user chose for the desktop to open with the player: the type list the
// player plays ("ListFileType.ini", one mask a line) and the chosen ones ("AssociationsType.ini"
// in the user data folder, the ticked masks in list order). The options dialog's file-association
// page edits the choice; the desktop integration reads it.

#include <QList>
#include <QStringList>

namespace kv::options {

// The type list, each mask once, in list order.
QStringList associationTypeList();
// The chosen masks; none when the file is missing.
QStringList chosenAssociationTypes();
// Which of `types` are chosen: a type is ticked when a chosen line is that mask (compared
// without case), so "*.rm" stays unticked when only "*.rmvb" was chosen.
QList<bool> tickedAssociationTypes(const QStringList& types, const QStringList& chosen);
// Writes the chosen masks, one a line, replacing the file; false when it could not be written.
bool saveChosenAssociationTypes(const QStringList& chosen);

}  // namespace kv::options
