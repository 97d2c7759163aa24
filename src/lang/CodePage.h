#pragma once
// Byte <-> Unicode conversion for the Windows code pages named by RTF's \ansicpg, done by
// glibc's iconv (Qt 6 has no GBK without ICU). Qt-free so the build-time pack writer can use it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv::lang {

// The iconv name of a Windows code page number ("CP936" for 936, "UTF-8" for 65001...).
std::string iconvNameForCodePage(int codePage);

// Decodes bytes of one code page into UTF-16. Invalid or truncated sequences become U+FFFD and
// decoding goes on with the next byte. A code page iconv does not know decodes as Windows-1252.
class CodePageDecoder {
 public:
  explicit CodePageDecoder(int codePage);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  int codePage() const { return codePage_; }
  // Appends the decoded text of `bytes` to `out`.
  void decode(std::string_view bytes, std::u16string& out);

 private:
  struct Handle;
  int codePage_;
  std::unique_ptr<Handle> handle_;
};

// The code page the built-in packs are written in.
inline constexpr int kBuiltInPackCodePage = 936;

// Loads iconv's modules for the code pages of the packs we ship (the built-in packs' and
// Windows-1252, RTF's default and our English pack's) and keeps them loaded while the program
// runs: start-up loads them before a helper thread keeps the dynamic loader busy. Call once.
void keepShippedCodePagesLoaded();

// Encodes UTF-8 text into one code page. Returns false (and leaves `out` unspecified) when a
// character has no encoding there or the input is not valid UTF-8; `badOffset` then gets the
// byte offset of the offending character in `utf8`.
bool encodeToCodePage(std::string_view utf8, int codePage, std::string& out,
                      std::size_t* badOffset = nullptr);

}  // namespace kv::lang
