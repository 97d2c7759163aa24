#include "media/CodecRegistry.h"

#include "platform/Folders.h"
#include "settings/LineList.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <gst/gst.h>

Q_LOGGING_CATEGORY(lcCodecs, "kv.media.codecs")

namespace kv::media {

namespace {

// A reference of our own to the registry's feature of that name, or null.
GstPluginFeature* lookUpFeature(const QString& name) {
  return gst_registry_lookup_feature(gst_registry_get(), name.toUtf8().constData());
}

bool featurePresent(const QString& name) {
  g_autoptr(GstPluginFeature) feature = lookUpFeature(name);
  return feature != nullptr;
}

bool pluginPresent(const char* name) {
  g_autoptr(GstPlugin) plugin = gst_registry_find_plugin(gst_registry_get(), name);
  return plugin != nullptr;
}

void setRank(const QString& factory, unsigned rank) {
  g_autoptr(GstPluginFeature) feature = lookUpFeature(factory);
  if (feature) gst_plugin_feature_set_rank(feature, rank);
}

}  // namespace

CodecRegistry::CodecRegistry(QString codecFolder, ForeignFilter foreign,
                             std::span<const CodecModule> modules,
                             std::span<const MeritEntry> merits)
    : codecFolder_(std::move(codecFolder)),
      foreign_(std::move(foreign)),
      modules_(modules),
      merits_(merits) {}

void CodecRegistry::registerCodecs() {
  // Registration never fails the start, so a GStreamer that cannot start is only logged.
  if (!gst_is_initialized()) {
    g_autoptr(GError) error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      qCWarning(lcCodecs) << "GStreamer unavailable:" << (error ? error->message : "");
      return;
    }
  }
  // A second start-up registration must not take our own ranks for the originals.
  if (active_) unregisterCodecs();
  active_ = true;
  missingModules_.clear();
  missingFilters_.clear();

  if (QFileInfo(codecFolder_).isDir())
    gst_registry_scan_path(gst_registry_get(), QFile::encodeName(codecFolder_).constData());
  else
    qCInfo(lcCodecs) << "no codec folder at" << codecFolder_;

  foreignRegistered_ = false;
  if (!foreign_.factory.isEmpty()) {
    g_autoptr(GstPluginFeature) foreign = lookUpFeature(foreign_.factory);
    const bool successorPresent = foreign_.yieldsTo.isEmpty() || featurePresent(foreign_.yieldsTo);
    if (foreign && successorPresent) {
      foreignRegistered_ = true;
      foreignRank_ = gst_plugin_feature_get_rank(foreign);
      gst_plugin_feature_set_rank(foreign, GST_RANK_NONE);
    } else if (foreign) {
      qCInfo(lcCodecs) << "keeping" << foreign_.factory << "in use: no" << foreign_.yieldsTo;
    }
  }

  for (const CodecModule& m : modules_) {
    if (pluginPresent(m.plugin)) continue;
    missingModules_ << QLatin1String(m.module);
    qCInfo(lcCodecs).noquote() << "codec module" << m.module << "is missing: no GStreamer plugin"
                               << m.plugin;
  }

  for (const MeritEntry& entry : merits_) {
    const QString factory = QLatin1String(entry.factory);
    g_autoptr(GstPluginFeature) feature = lookUpFeature(factory);
    if (!feature) {
      missingFilters_ << factory;
      qCInfo(lcCodecs).noquote() << "filter" << entry.filterName << "is missing: no element"
                                 << factory;
      continue;
    }
    raised_ << SavedRank{factory, gst_plugin_feature_get_rank(feature)};
    gst_plugin_feature_set_rank(feature,
                                meritToRank(parseHex(QString::fromLatin1(entry.meritText))));
  }
}

void CodecRegistry::unregisterCodecs() {
  if (!active_) return;
  active_ = false;
  // Newest first, so a factory listed twice ends with its true original.
  for (auto it = raised_.crbegin(); it != raised_.crend(); ++it) setRank(it->factory, it->rank);
  raised_.clear();
  if (foreignRegistered_) setRank(foreign_.factory, foreignRank_);
}

void readListFileTypes(QStringList& fileTypes) {
  fileTypes =
      kv::settings::loadLines(kv::platform::findDataFile(QStringLiteral("ListFileType.ini")));
}

}  // namespace kv::media
