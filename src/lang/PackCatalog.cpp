/*
 * Lists the built-in packs, then scans folders for complete pack files, and loads either kind by
 * identifier. Built-in documents are inflated from the embedded zlib data on each load; file packs
 * are read and checked again on each load. Identifiers are positions in one entry list, so the
 * built-ins keep 0 and 1.
 */
#include "lang/PackCatalog.h"

#include "lang/BuiltInPackData.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zlib.h>

#include <algorithm>

namespace kv::lang {
namespace {

// Names of the built-in packs, in storage order.
const char* const kBuiltInNames[kBuiltInPackCount] = {"简体中文", "繁体中文"};

constexpr auto kLanguagesFolder = "Languages";

std::optional<QByteArray> readPackFile(const QString& path) {
  QFile file(path);
  // The size limit is checked before reading, so an oversized file is never read into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > PackCatalog::kMaxPackFileSize)
    return std::nullopt;
  return file.readAll();
}

std::optional<LanguagePack> completePackFromFile(const QString& path) {
  const auto bytes = readPackFile(path);
  if (!bytes) return std::nullopt;
  auto pack = LanguagePack::fromDocument(*bytes);
  if (!pack || !pack->isComplete()) return std::nullopt;
  return pack;
}

}  // namespace

static_assert(kBuiltInPackCount == 2);

QByteArray builtInPackDocument(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= detail::kCompressedPackCount) return {};
  const detail::CompressedPack& packed = detail::kCompressedPacks[index];
  QByteArray document(static_cast<qsizetype>(packed.documentSize), Qt::Uninitialized);
  uLongf size = static_cast<uLongf>(document.size());
  // The inflated data must fill exactly the recorded size; anything else gives an empty document.
  if (uncompress(reinterpret_cast<Bytef*>(document.data()), &size, packed.bytes,
                 static_cast<uLong>(packed.size)) != Z_OK ||
      size != packed.documentSize)
    return {};
  return document;
}

PackCatalog::PackCatalog() {
  // Built-in entries have an empty file path.
  for (const char* name : kBuiltInNames) entries_.push_back({QString::fromUtf8(name), {}});
}

PackCatalog PackCatalog::withFolders(const QStringList& folders) {
  PackCatalog catalog;
  QSet<QString> seen;
  std::vector<Entry> found;
  for (const QString& folder : folders) {
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.rtf")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
      const QString name = file.completeBaseName();
      // Names are compared case-folded, so "Dutch.rtf" and "dutch.rtf" count once and the folder
      // listed first wins; an incomplete file is never marked seen, so a complete one of that name
      // in a later folder still gets in.
      if (name.isEmpty() || seen.contains(name.toCaseFolded())) continue;
      if (!completePackFromFile(file.filePath())) continue;
      seen.insert(name.toCaseFolded());
      found.push_back({name, file.filePath()});
    }
  }
  // Stable, so names equal apart from case keep their scan order; the list goes after the
  // built-ins, giving identifiers 2 onwards.
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  catalog.entries_.insert(catalog.entries_.end(), found.begin(), found.end());
  return catalog;
}

QStringList PackCatalog::defaultFolders() {
  return {platform::joinPath(platform::userDataFolder(), kLanguagesFolder),
          platform::joinPath(platform::shippedDataFolder(), kLanguagesFolder)};
}

QString PackCatalog::name(int id) const {
  return contains(id) ? entries_[static_cast<std::size_t>(id)].name : QString();
}

QString PackCatalog::filePath(int id) const {
  return contains(id) ? entries_[static_cast<std::size_t>(id)].filePath : QString();
}

std::optional<LanguagePack> PackCatalog::load(int id) const {
  if (!contains(id)) return std::nullopt;
  // Built-in packs are parsed without the completeness check that file packs get.
  if (id < kBuiltInPackCount) return LanguagePack::fromDocument(builtInPackDocument(id));
  return completePackFromFile(entries_[static_cast<std::size_t>(id)].filePath);
}

}  // namespace kv::lang
