#pragma once
// The freedesktop "mimeapps.list" (the MIME applications associations standard) as text
// kept line by line: sections [Default Applications], [Added Associations], [Removed
// Associations] of keys "type=app.desktop;other.desktop;". Reading and editing keep every line
// that is not edited as it was: comments, blank lines, other sections, other programs' entries,
// and lines that are not entries at all. Platform-free (Qt Core).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::desktop {

inline constexpr const char* kDefaultApplications = "Default Applications";
inline constexpr const char* kAddedAssociations = "Added Associations";

class MimeAppsList {
 public:
  static MimeAppsList parse(const QString& text);
  // The text again: untouched lines as they were, "\n" line ends.
  QString toText() const;

  // A key's value in a section (the last one when the key is there twice); nullopt when absent.
  std::optional<QString> value(const QString& section, const QString& key) const;
  // Replaces the key's value in place (the first line of the key; further ones are removed), or
  // adds the key at the end of the section, or the section at the end of the text.
  void setValue(const QString& section, const QString& key, const QString& value);
  // Removes every line of the key in the section. The section header stays.
  void remove(const QString& section, const QString& key);

  // "a.desktop;b.desktop;" as a list and back (empty items dropped; the trailing ';' written).
  static QStringList splitList(const QString& value);
  static QString joinList(const QStringList& ids);

 private:
  struct Line {
    QString text;     // as read, or as written by an edit
    QString section;  // the section it lies in; empty before the first header
    QString key;      // non-empty only for an entry line
    QString value;
    bool header = false;
  };
  QList<Line> lines_;
  bool endsWithNewline_ = true;
};

}  // namespace kv::desktop
