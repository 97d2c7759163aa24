/*
 * Converts between Windows code pages and Unicode through iconv. A CodePageDecoder opens one
 * descriptor into UTF-16LE when it is built, falling back to Windows-1252, and reuses it across
 * decode calls; encodeToCodePage opens and closes its own descriptor on each call.
 */
#include "lang/CodePage.h"

#include <iconv.h>
#include <cerrno>
#include <string>
#include <vector>

namespace kv::lang {
namespace {

struct CodePageName {
  int codePage;
  const char* iconvName;
};

// Code pages whose iconv name is not simply "CP" followed by the number.
constexpr CodePageName kSpecialNames[] = {
    {10000, "MACINTOSH"},  {20127, "ASCII"},       {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"}, {28605, "ISO-8859-15"}, {54936, "GB18030"},
    {65001, "UTF-8"},      {20936, "GB2312"},      {51949, "EUC-KR"},
};

constexpr int kFallbackCodePage = 1252;
constexpr char16_t kReplacement = u'\uFFFD';

iconv_t openDecoder(int codePage) {
  return iconv_open("UTF-16LE", iconvNameForCodePage(codePage).c_str());
}

}  // namespace

// The table is searched first, so 65001 gives "UTF-8"; any other number, say 936, falls through to
// "CP936".
std::string iconvNameForCodePage(int codePage) {
  for (const auto& entry : kSpecialNames)
    if (entry.codePage == codePage) return entry.iconvName;
  return "CP" + std::to_string(codePage);
}

// -1 is iconv_open's failure value, so valid() stays false until an open succeeds, and the
// destructor closes only a valid descriptor.
struct CodePageDecoder::Handle {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
  ~Handle() {
    if (valid()) iconv_close(cd);
  }
};

CodePageDecoder::CodePageDecoder(int codePage)
    : codePage_(codePage), handle_(std::make_unique<Handle>()) {
  handle_->cd = openDecoder(codePage);
  if (!handle_->valid()) {
    // If the fallback fails too, the handle stays invalid, codePage() still reports 1252 and
    // decode copies the bytes as Latin-1.
    codePage_ = kFallbackCodePage;
    handle_->cd = openDecoder(kFallbackCodePage);
  }
}

CodePageDecoder::~CodePageDecoder() = default;

void keepShippedCodePagesLoaded() {
  static const CodePageDecoder builtIn(kBuiltInPackCodePage), western(kFallbackCodePage);
}

void CodePageDecoder::decode(std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return;
  if (!handle_->valid()) {  // no iconv at all: keep the bytes readable as Latin-1
    for (unsigned char c : bytes) out.push_back(c);
    return;
  }
  iconv(handle_->cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state per run

  // A run too long for one buffer fails with E2BIG and loops for another pass from where iconv
  // stopped; three input bytes give a 28-byte buffer.
  std::vector<char> buffer(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  // Reads whole little-endian code units only: bytes 0x41 0x00 become u'A', and a trailing odd
  // byte is ignored.
  auto flush = [&](char* end) {
    for (char* p = buffer.data(); p + 1 < end; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                          (static_cast<unsigned char>(p[1]) << 8)));
  };
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t rc = iconv(handle_->cd, &in, &inLeft, &outPtr, &outLeft);
    flush(outPtr);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ: an invalid sequence; EINVAL: a sequence cut off by the end of the run.
    out.push_back(kReplacement);
    // A cut-off sequence lies at the end of the run, so the bytes left after it are dropped behind
    // the one replacement.
    if (errno == EINVAL) break;
    // Skips the single offending byte and clears the shift state, so decoding resumes at the next
    // byte.
    ++in;
    --inLeft;
    iconv(handle_->cd, nullptr, nullptr, nullptr, nullptr);
  }
}

bool encodeToCodePage(std::string_view utf8, int codePage, std::string& out,
                      std::size_t* badOffset) {
  out.clear();
  iconv_t cd = iconv_open(iconvNameForCodePage(codePage).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (badOffset) *badOffset = 0;
    return false;
  }
  std::vector<char> buffer(utf8.size() * 4 + 16);
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  // With no input, this call writes any closing shift sequence the encoding needs; its failure
  // also counts as an error.
  const bool ok = rc != static_cast<std::size_t>(-1) &&
                  iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) {
    // iconv leaves `in` at the first character it could not convert, which gives its byte offset.
    if (badOffset) *badOffset = static_cast<std::size_t>(in - utf8.data());
    return false;
  }
  out.assign(buffer.data(), outPtr);
  return true;
}

}  // namespace kv::lang
