#include "lang/RtfReader.h"

#include "lang/CodePage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::lang {
namespace {

// Destinations whose contents are not text of the document.
constexpr std::array<std::string_view, 27> kSkippedDestinations = {"fonttbl",
                                                                   "colortbl",
                                                                   "stylesheet",
                                                                   "info",
                                                                   "pict",
                                                                   "object",
                                                                   "header",
                                                                   "headerl",
                                                                   "headerr",
                                                                   "headerf",
                                                                   "footer",
                                                                   "footerl",
                                                                   "footerr",
                                                                   "footerf",
                                                                   "footnote",
                                                                   "listtable",
                                                                   "listoverridetable",
                                                                   "revtbl",
                                                                   "rsidtbl",
                                                                   "generator",
                                                                   "xmlnstbl",
                                                                   "themedata",
                                                                   "colorschememapping",
                                                                   "latentstyles",
                                                                   "datastore",
                                                                   "fldinst",
                                                                   "filetbl"};

constexpr std::size_t kMaxGroupDepth = 4096;  // deeper groups share the innermost state
constexpr std::size_t kMaxWordLength = 32;
constexpr int kMaxParamDigits = 10;
constexpr int kDefaultCodePage = 1252;

struct GroupState {
  bool skip = false;
  int fallbackCount = 1;  // \uc
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view data) : data_(data) {}

  QStringList run() {
    groups_.push_back({});
    while (pos_ < data_.size() && !finished_) step();
    endParagraph();
    return std::move(lines_);
  }

 private:
  GroupState& group() { return groups_.back(); }

  void step() {
    const char c = data_[pos_++];
    switch (c) {
      case '{': openGroup(); break;
      case '}': closeGroup(); break;
      case '\\': controlSequence(); break;
      case '\r':
      case '\n':
      case '\0': break;
      default: textByte(c); break;
    }
  }

  void openGroup() {
    fallbackLeft_ = 0;
    if (groups_.size() >= kMaxGroupDepth) {
      ++overflowDepth_;
      return;
    }
    groups_.push_back(group());
  }

  void closeGroup() {
    fallbackLeft_ = 0;
    if (overflowDepth_ > 0) {
      --overflowDepth_;
      return;
    }
    groups_.pop_back();
    if (groups_.empty()) finished_ = true;  // the document's outermost group is closed
  }

  // Returns true when the character just read is a \u fallback to be dropped.
  bool consumeFallback() {
    if (fallbackLeft_ == 0) return false;
    --fallbackLeft_;
    return true;
  }

  void textByte(char c) {
    if (consumeFallback() || group().skip) return;
    pendingBytes_.push_back(c);
  }

  void controlSequence() {
    if (pos_ >= data_.size()) return;
    const char c = data_[pos_];
    if (isLetter(c)) {
      controlWord();
      return;
    }
    ++pos_;
    switch (c) {
      case '\'': {
        if (pos_ + 2 > data_.size()) {
          pos_ = data_.size();
          return;
        }
        const int hi = hexValue(data_[pos_]), lo = hexValue(data_[pos_ + 1]);
        pos_ += 2;
        if (hi < 0 || lo < 0) return;
        textByte(static_cast<char>(hi * 16 + lo));
        return;
      }
      case '\\':
      case '{':
      case '}': textByte(c); return;
      case '*': group().skip = true; return;
      case '\r':
      case '\n':
        if (!group().skip) endParagraph();
        return;
      default:
        consumeFallback();  // other control symbols carry nothing for a pack
        return;
    }
  }

  void controlWord() {
    std::string word;
    while (pos_ < data_.size() && isLetter(data_[pos_])) {
      if (word.size() < kMaxWordLength) word.push_back(data_[pos_]);
      ++pos_;
    }
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    if (pos_ < data_.size() && data_[pos_] == '-' && pos_ + 1 < data_.size() &&
        isDigit(data_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < data_.size() && isDigit(data_[pos_])) {
      if (digits++ < kMaxParamDigits) param = param * 10 + (data_[pos_] - '0');
      ++pos_;
      hasParam = true;
    }
    if (negative) param = -param;
    if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    applyWord(word, hasParam, param);
  }

  void applyWord(std::string_view word, bool hasParam, long long param) {
    if (word == "u") {
      const bool drop = consumeFallback();
      if (!group().skip && !drop && hasParam) {
        flushBytes();
        // \u takes a signed 16-bit value; code points above 32767 are written negative.
        line_.push_back(static_cast<char16_t>(static_cast<std::uint16_t>(param & 0xFFFF)));
      }
      fallbackLeft_ = group().fallbackCount;
      return;
    }
    if (consumeFallback()) return;
    if (word == "uc") {
      group().fallbackCount = hasParam ? static_cast<int>(std::clamp(param, 0LL, 16LL)) : 1;
    } else if (word == "par") {
      if (!group().skip) endParagraph();
    } else if (word == "ansicpg") {
      if (hasParam) setCodePage(static_cast<int>(std::clamp(param, 0LL, 99999LL)));
    } else if (word == "ansi") {
      setCodePage(1252);
    } else if (word == "mac") {
      setCodePage(10000);
    } else if (word == "pc") {
      setCodePage(437);
    } else if (word == "pca") {
      setCodePage(850);
    } else if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
               kSkippedDestinations.end()) {
      group().skip = true;
    }
  }

  void setCodePage(int codePage) {
    flushBytes();
    if (decoder_ && decoder_->codePage() == codePage) return;
    decoder_ = std::make_unique<CodePageDecoder>(codePage);
  }

  void flushBytes() {
    if (pendingBytes_.empty()) return;
    if (!decoder_) decoder_ = std::make_unique<CodePageDecoder>(kDefaultCodePage);
    decoder_->decode(pendingBytes_, line_);
    pendingBytes_.clear();
  }

  void endParagraph() {
    flushBytes();
    lines_.push_back(QString::fromUtf16(line_.data(), static_cast<qsizetype>(line_.size())));
    line_.clear();
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  bool finished_ = false;
  std::vector<GroupState> groups_;
  std::size_t overflowDepth_ = 0;
  int fallbackLeft_ = 0;
  std::string pendingBytes_;
  std::u16string line_;
  std::unique_ptr<CodePageDecoder> decoder_;
  QStringList lines_;
};

}  // namespace

RtfParagraphs readRtfParagraphs(QByteArrayView document) {
  const std::string_view data(document.data(), static_cast<std::size_t>(document.size()));
  if (!data.starts_with("{\\rtf")) return {{}, QStringLiteral("not an RTF document")};
  return {Parser(data.substr(1)).run(), {}};
}

}  // namespace kv::lang
