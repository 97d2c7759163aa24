#pragma once
// Writes a language pack document from its lines, in the form a standard rich-text editor
// saves plain text: header with \ansicpg, a two-font table, a colour table with black, a
// generator group, then one paragraph per line ended by \par, non-ASCII text as \'hh escapes of
// the code page, and "}", a line break and one zero byte at the end. Used by the build-time
// pack tool; Qt-free.
//
// Also reads the UTF-8 line sources kept in the repository:
//   # comment
//   NNN:text            line NNN, text verbatim to the end of the line (spaces kept)
// Numbers run from 0 without gaps.

#include <string>
#include <string_view>
#include <vector>

namespace kv::lang {

struct LineSource {
  std::vector<std::string> lines;  // UTF-8, index = line number
  std::string error;               // "line 12 of the source: ..." when the source is malformed
  bool ok() const { return error.empty(); }
};

LineSource parseLineSource(std::string_view text);

struct RtfWriteResult {
  std::string document;
  std::string error;  // names the first line that the code page cannot hold
  bool ok() const { return error.empty(); }
};

// The paragraphs of the document are `lines` followed by the empty paragraph after the last
// \par, so a reader finds lines.size() + 1 paragraphs.
RtfWriteResult writeRtfDocument(const std::vector<std::string>& lines, int codePage);

}  // namespace kv::lang
