#include "settings/StoreData.h"

#include "platform/LocalBytes.h"
#include "settings/StoreFormat.h"

#include <QSet>

#include <algorithm>

namespace kv::settings {

namespace {

template <typename List>
void eraseDead(List& positions, const std::vector<StoreEntry>& entries) {
  positions.erase(std::remove_if(positions.begin(), positions.end(),
                                 [&entries](int p) { return !entries[std::size_t(p)].alive; }),
                  positions.end());
}

// The type names as one shared string each, instead of a copy per entry.
QString sharedTypeName(const QString& type) {
  static const QString kKnown[] = {QStringLiteral("Integer"), QStringLiteral("Identifier"),
                                   QStringLiteral("String"), QStringLiteral("Float")};
  for (const QString& known : kKnown)
    if (type == known) return known;
  return type;
}

}  // namespace

size_t qHash(const FoldedName& name, size_t seed) {
  // Code point by code point, folded as the case-insensitive comparison folds them.
  size_t h = seed ^ 0x9e3779b97f4a7c15ull;
  const QString& t = name.text;
  for (qsizetype i = 0; i < t.size(); ++i) {
    char32_t c = t[i].unicode();
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    } else if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
      c = QChar::toCaseFolded(QChar::surrogateToUcs4(t[i].unicode(), t[i + 1].unicode()));
      ++i;
    } else {
      c = QChar::toCaseFolded(c);
    }
    h = (h ^ c) * 0x100000001b3ull;
  }
  return h;
}

StoreSection::StoreSection(QString name, QByteArray header, QByteArray lineEnd)
    : name_(std::move(name)), header_(std::move(header)), lineEnd_(std::move(lineEnd)) {}

void StoreSection::index(int position) {
  const StoreEntry& e = entries_[std::size_t(position)];
  if (!e.isEntry()) return;
  KeyPositions& key = byKey_[e.key];
  key.all.append(position);
  if (e.simple) key.simple.append(position);
  byName_[FoldedName{e.name}].append(position);
}

void StoreSection::push(StoreEntry entry) {
  if (entry.isEntry()) ++live_;
  entries_.push_back(std::move(entry));
  index(static_cast<int>(entries_.size()) - 1);
}

void StoreSection::append(const QString& name, QByteArrayView value) {
  StoreEntry e;
  e.raw = platform::toLocalBytes(name);
  e.raw += '=';
  e.valueStart = e.raw.size();
  e.valueLength = value.size();
  e.raw += value;
  e.raw += lineEnd_;
  const format::EntryFields fields = format::parseEntryName(name);
  e.name = name;
  e.key = fields.key;
  e.type = sharedTypeName(fields.type);
  e.simple = fields.simple;
  push(std::move(e));
}

void StoreSection::appendLine(QByteArray raw, QByteArrayView content) {
  StoreEntry e;
  const qsizetype equals = content.indexOf('=');
  if (equals > 0) {
    e.name = platform::fromLocalBytes(content.first(equals));
    const format::EntryFields fields = format::parseEntryName(e.name);
    e.key = fields.key;
    e.type = sharedTypeName(fields.type);
    e.simple = fields.simple;
    e.valueStart = equals + 1;
    e.valueLength = content.size() - equals - 1;
  }
  e.raw = std::move(raw);
  push(std::move(e));
}

const StoreEntry* StoreSection::firstSimple(const QString& key) const {
  const auto it = byKey_.constFind(key);
  if (it == byKey_.cend() || it->simple.isEmpty()) return nullptr;
  return &entries_[std::size_t(it->simple.front())];
}

bool StoreSection::simpleEntriesAllOfType(const QString& key, const QString& type) const {
  const auto it = byKey_.constFind(key);
  if (it == byKey_.cend()) return true;
  return std::all_of(it->simple.begin(), it->simple.end(),
                     [&](int p) { return entries_[std::size_t(p)].type == type; });
}

const StoreEntry* StoreSection::findName(const QString& name) const {
  const auto it = byName_.constFind(FoldedName{name});
  return it == byName_.cend() ? nullptr : &entries_[std::size_t(it->front())];
}

void StoreSection::remove(const QString& key, const QString* type) {
  const auto it = byKey_.find(key);
  if (it == byKey_.end()) return;
  // Each index list is pruned once, however many entries go: a key of many chunks (or many
  // copies of one name) costs its length, not its square.
  QSet<QString> names;
  for (int position : it->all) {
    StoreEntry& e = entries_[std::size_t(position)];
    if (type && (!e.simple || e.type != *type)) continue;
    e.alive = false;
    --live_;
    ++dead_;
    names.insert(e.name);
  }
  if (names.isEmpty()) return;
  eraseDead(it->all, entries_);
  eraseDead(it->simple, entries_);
  if (it->all.isEmpty()) byKey_.erase(it);
  for (const QString& name : names) {
    const auto byName = byName_.find(FoldedName{name});
    if (byName == byName_.end()) continue;  // pruned already under a name differing in case
    eraseDead(*byName, entries_);
    if (byName->isEmpty()) byName_.erase(byName);
  }
  if (dead_ > 64 && std::size_t(dead_) * 2 > entries_.size()) compact();
}

void StoreSection::clear() {
  entries_.clear();
  byKey_.clear();
  byName_.clear();
  live_ = dead_ = 0;
  trailer_.clear();
  fromFile_ = false;
}

void StoreSection::compact() {
  std::erase_if(entries_, [](const StoreEntry& e) { return !e.alive; });
  dead_ = 0;
  byKey_.clear();
  byName_.clear();
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) index(i);
}

QStringList StoreSection::keys() const {
  QStringList result;
  QSet<QString> seen;
  forEachLive([&](const StoreEntry& e) {
    if (seen.contains(e.key)) return;
    seen.insert(e.key);
    result << e.key;
  });
  return result;
}

void StoreSection::setTrailer(QByteArray blankLines) { trailer_ = std::move(blankLines); }

void StoreSection::serialize(QByteArray& out) const {
  if (live_ == 0 && !fromFile_) return;
  // A line read without a line end (the file's last) gets one when something follows it.
  auto put = [&out, this](QByteArrayView raw) {
    if (!out.isEmpty() && !out.endsWith('\n')) out += lineEnd_;
    out += raw;
  };
  put(header_);
  for (const StoreEntry& e : entries_)
    if (e.alive) put(e.raw);
  put(trailer_.isEmpty() ? lineEnd_ : trailer_);
}

StoreData StoreData::parse(QByteArray fileText) {
  StoreData data;
  data.text_ = std::move(fileText);
  const QByteArray& text = data.text_;
  StoreSection* current = nullptr;
  QByteArray pendingBlanks;  // blank lines not yet known to be inside or at the end of a section
  auto endSection = [&] {
    if (current && !current->hasTrailer()) current->setTrailer(pendingBlanks);
    pendingBlanks.clear();
  };
  qsizetype start = 0;
  bool firstLine = true;
  while (start < text.size()) {
    qsizetype end = text.indexOf('\n', start);
    const bool terminated = end >= 0;
    if (!terminated) end = text.size();
    qsizetype stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    // The line's bytes stay in the file's buffer until the line is rewritten.
    QByteArray raw =
        QByteArray::fromRawData(text.constData() + start, (terminated ? end + 1 : end) - start);
    const QByteArrayView content(text.constData() + start, stop - start);
    start = end + 1;
    if (firstLine && terminated) data.lineEnd_ = stop < end ? "\r\n" : "\n";
    firstLine = false;

    const QByteArrayView trimmed = content.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']')) {
      endSection();
      const QString name = platform::fromLocalBytes(trimmed.sliced(1, trimmed.size() - 2));
      current = data.find(name);
      if (!current) {
        current = &data.add(name, std::move(raw));
        current->setFromFile(true);
      }
      continue;
    }
    if (!current) {
      data.preamble_ += raw;
      continue;
    }
    if (trimmed.isEmpty()) {
      pendingBlanks += raw;
      continue;
    }
    if (!pendingBlanks.isEmpty()) {
      current->appendLine(pendingBlanks, {});
      pendingBlanks.clear();
    }
    current->appendLine(std::move(raw), content);
  }
  endSection();
  data.dirty = false;
  return data;
}

QByteArray StoreData::serialize() const {
  QByteArray out = preamble_;
  for (const StoreSection& section : sections_) section.serialize(out);
  return out;
}

StoreSection* StoreData::find(const QString& section) {
  const auto it = byLowerName_.constFind(section.toLower());
  return it == byLowerName_.cend() ? nullptr : &sections_[std::size_t(*it)];
}

StoreSection& StoreData::add(const QString& section, QByteArray header) {
  byLowerName_.insert(section.toLower(), static_cast<int>(sections_.size()));
  sections_.emplace_back(section, std::move(header), lineEnd_);
  return sections_.back();
}

StoreSection& StoreData::obtain(const QString& section) {
  if (StoreSection* existing = find(section)) return *existing;
  return add(section, '[' + platform::toLocalBytes(section) + ']' + lineEnd_);
}

void StoreData::erase(const QString& section) {
  StoreSection* s = find(section);
  if (!s) return;
  s->clear();
  dirty = true;
}

QStringList StoreData::sectionNames() const {
  QStringList names;
  for (const StoreSection& s : sections_)
    if (!s.empty()) names << s.name();
  return names;
}

}  // namespace kv::settings
