#pragma once
// Reads the paragraphs of a language pack document: the subset of RTF that a standard rich-text
// editor writes for plain text. Header destinations (font table, colour table, "\*" groups and
// the like) are skipped, paragraphs end at \par, \'hh escapes are bytes of the \ansicpg code
// page, \uN is a UTF-16 unit followed by \uc fallback characters that are skipped, and every
// other control word, and the raw line breaks of the file, carry no meaning.
//
// Damaged input never fails hard: whatever can be read is returned. Only a document that does
// not start as RTF at all is refused.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kv::lang {

struct RtfParagraphs {
  QStringList paragraphs;  // paragraph i is line i; the text after the last \par is the last one
  QString error;           // empty when the document was read
  bool ok() const { return error.isEmpty(); }
};

RtfParagraphs readRtfParagraphs(QByteArrayView document);

}  // namespace kv::lang
