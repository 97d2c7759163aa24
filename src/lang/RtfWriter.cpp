#include "lang/RtfWriter.h"

#include "lang/CodePage.h"

#include <charconv>
#include <cstdio>

namespace kv::lang {
namespace {

struct HeaderStyle {
  int codePage;
  int charset;       // \fcharset of both fonts
  int language;      // \lang of the text
  const char* font;  // face name, UTF-8, encoded in the code page
};

// Fonts and language ids the editor writes for each code page we produce packs in.
constexpr HeaderStyle kHeaderStyles[] = {
    {936, 134, 2052, "\xE5\xAE\x8B\xE4\xBD\x93"},  // SimSun, by its Chinese face name
    {1252, 0, 1033, "Tahoma"},
};

const HeaderStyle& headerStyleFor(int codePage) {
  for (const auto& style : kHeaderStyles)
    if (style.codePage == codePage) return style;
  return kHeaderStyles[1];
}

void appendEscapedBytes(std::string& out, std::string_view bytes) {
  for (unsigned char c : bytes) {
    if (c >= 0x80 || c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
}

std::string lineError(std::size_t sourceLine, const std::string& what) {
  return "line " + std::to_string(sourceLine) + " of the source: " + what;
}

}  // namespace

LineSource parseLineSource(std::string_view text) {
  LineSource result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t sourceLine = 0;
  while (!text.empty()) {
    ++sourceLine;
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (row.ends_with('\r')) row.remove_suffix(1);
    if (row.empty() || row.front() == '#') continue;

    const std::size_t colon = row.find(':');
    unsigned number = 0;
    const auto [ptr, ec] = std::from_chars(
        row.data(), row.data() + (colon == std::string_view::npos ? 0 : colon), number);
    if (colon == std::string_view::npos || ec != std::errc{} || ptr != row.data() + colon) {
      result.error = lineError(sourceLine, "expected \"number:text\"");
      return result;
    }
    if (number != result.lines.size()) {
      result.error = lineError(sourceLine, "expected line " + std::to_string(result.lines.size()) +
                                               ", found " + std::to_string(number));
      return result;
    }
    result.lines.emplace_back(row.substr(colon + 1));
  }
  return result;
}

RtfWriteResult writeRtfDocument(const std::vector<std::string>& lines, int codePage) {
  RtfWriteResult result;
  const HeaderStyle& style = headerStyleFor(codePage);
  std::string font;
  if (!encodeToCodePage(style.font, codePage, font)) font = "Tahoma";

  std::string& out = result.document;
  out += "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\deff0\\deflang1033\\deflangfe" +
         std::to_string(style.language) + "{\\fonttbl";
  for (int f = 0; f < 2; ++f) {
    out += "{\\f" + std::to_string(f) + "\\fnil\\fcharset" + std::to_string(style.charset) + " ";
    appendEscapedBytes(out, font);
    out += ";}";
  }
  out += "}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n";
  out += "{\\*\\generator KorvaneDVD pack writer 1.0;}\\viewkind4\\uc1\\pard\\lang" +
         std::to_string(style.language) + "\\f0\\fs20 ";

  std::string encoded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t bad = 0;
    if (!encodeToCodePage(lines[i], codePage, encoded, &bad)) {
      result.error = "line " + std::to_string(i) + ": code page " + std::to_string(codePage) +
                     " cannot hold the text at byte " + std::to_string(bad) + ": " + lines[i];
      result.document.clear();
      return result;
    }
    appendEscapedBytes(out, encoded);
    out += "\\par\r\n";
  }
  out += "}\r\n";
  out.push_back('\0');
  return result;
}

}  // namespace kv::lang
