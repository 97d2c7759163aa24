#include "settings/StoreData.h"

#include "settings/StoreFormat.h"

namespace kv::settings {

void StoreSection::index(int position) {
  byKey_[entries_[position].key.toLower()].push_back(position);
}

void StoreSection::append(const QString& name, const QString& value) {
  const format::EntryFields fields = format::parseEntryName(name);
  entries_.push_back({name, value, fields.key, fields.type, fields.simple, true});
  ++live_;
  index(static_cast<int>(entries_.size()) - 1);
}

const StoreEntry* StoreSection::firstSimple(const QString& key) const {
  const auto it = byKey_.constFind(key.toLower());
  if (it == byKey_.cend()) return nullptr;
  for (int position : *it) {
    const StoreEntry& e = entries_[position];
    if (e.alive && e.simple && e.key == key) return &e;
  }
  return nullptr;
}

const StoreEntry* StoreSection::findName(const QString& name) const {
  const qsizetype at = name.indexOf(QLatin1Char('@'));
  const auto it = byKey_.constFind(name.left(at).toLower());
  if (it == byKey_.cend()) return nullptr;
  for (int position : *it) {
    const StoreEntry& e = entries_[position];
    if (e.alive && e.name.compare(name, Qt::CaseInsensitive) == 0) return &e;
  }
  return nullptr;
}

void StoreSection::remove(const QString& key, const QString* type) {
  const auto it = byKey_.find(key.toLower());
  if (it == byKey_.end()) return;
  for (int position : *it) {
    StoreEntry& e = entries_[position];
    if (!e.alive || e.key != key || (type && (!e.simple || e.type != *type))) continue;
    e.alive = false;
    --live_;
  }
  if (entries_.size() > 64 && std::size_t(live_) * 2 < entries_.size()) compact();
}

void StoreSection::compact() {
  std::vector<StoreEntry> kept;
  kept.reserve(live_);
  for (StoreEntry& e : entries_)
    if (e.alive) kept.push_back(std::move(e));
  entries_ = std::move(kept);
  byKey_.clear();
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) index(i);
}

QStringList StoreSection::keys() const {
  QStringList result;
  QHash<QString, bool> seen;
  for (const StoreEntry& e : entries_) {
    if (!e.alive || seen.contains(e.key)) continue;
    seen.insert(e.key, true);
    result << e.key;
  }
  return result;
}

StoreData StoreData::parse(const QByteArray& text) {
  StoreData data;
  StoreSection* current = nullptr;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    qsizetype stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    const QString line = QString::fromUtf8(text.constData() + start, stop - start);
    start = end + 1;

    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      current = &data.obtain(trimmed.mid(1, trimmed.size() - 2));
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!current || equals <= 0) continue;
    current->append(line.left(equals), line.mid(equals + 1));
  }
  data.dirty = false;
  return data;
}

QByteArray StoreData::serialize() const {
  QString out;
  for (const StoreSection& section : sections_) {
    if (section.empty()) continue;
    out += QLatin1Char('[') + section.name() + QStringLiteral("]\n");
    section.forEachLive([&out](const StoreEntry& e) {
      out += e.name;
      out += QLatin1Char('=');
      out += e.value;
      out += QLatin1Char('\n');
    });
    out += QLatin1Char('\n');
  }
  return out.toUtf8();
}

StoreSection* StoreData::find(const QString& section) {
  const auto it = byLowerName_.constFind(section.toLower());
  return it == byLowerName_.cend() ? nullptr : &sections_[*it];
}

StoreSection& StoreData::obtain(const QString& section) {
  if (StoreSection* existing = find(section)) return *existing;
  byLowerName_.insert(section.toLower(), static_cast<int>(sections_.size()));
  sections_.emplace_back(section);
  return sections_.back();
}

void StoreData::erase(const QString& section) {
  StoreSection* s = find(section);
  if (!s) return;
  for (const QString& key : s->keys()) s->remove(key);
  dirty = true;
}

QStringList StoreData::sectionNames() const {
  QStringList names;
  for (const StoreSection& s : sections_)
    if (!s.empty()) names << s.name();
  return names;
}

}  // namespace kv::settings
