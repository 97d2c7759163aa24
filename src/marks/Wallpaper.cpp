#include "marks/Wallpaper.h"

#include "marks/WallpaperScripts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <utility>
#include <vector>

namespace kv::marks {

namespace {

Q_LOGGING_CATEGORY(lcWallpaper, "kv.marks.wallpaper")

constexpr int kCallTimeoutMs = 5000;

const QString kNotChanged = QStringLiteral("the wallpaper was not changed.");

// clang-format off
struct DesktopName {
  const char* name;
  DesktopKind kind;
};

// XDG_CURRENT_DESKTOP's names (freedesktop's registered values).
constexpr DesktopName kCurrentDesktops[] = {
  {"GNOME",      DesktopKind::Gnome},
  {"Budgie",     DesktopKind::Budgie},
  {"X-Cinnamon", DesktopKind::Cinnamon},
  {"Cinnamon",   DesktopKind::Cinnamon},
  {"MATE",       DesktopKind::Mate},
  {"KDE",        DesktopKind::Plasma},
  {"XFCE",       DesktopKind::Xfce},
};

// DESKTOP_SESSION's names: the session files the desktops install.
constexpr DesktopName kSessions[] = {
  {"gnome",          DesktopKind::Gnome},
  {"gnome-xorg",     DesktopKind::Gnome},
  {"gnome-wayland",  DesktopKind::Gnome},
  {"budgie-desktop", DesktopKind::Budgie},
  {"cinnamon",       DesktopKind::Cinnamon},
  {"cinnamon2d",     DesktopKind::Cinnamon},
  {"mate",           DesktopKind::Mate},
  {"plasma",         DesktopKind::Plasma},
  {"plasmawayland",  DesktopKind::Plasma},
  {"plasmax11",      DesktopKind::Plasma},
  {"xfce",           DesktopKind::Xfce},
};
// clang-format on

template <std::size_t N>
DesktopKind lookUp(const DesktopName (&table)[N], QStringView name) {
  for (const DesktopName& entry : table)
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.kind;
  return DesktopKind::None;
}

// ---- GSettings: GNOME, Budgie, Cinnamon, MATE ----

enum class KeyValue { FileUri, FilePath, PictureOption };

struct SettingKey {
  const char* name;
  KeyValue value;
  bool required;
};

struct BackgroundSchema {
  const char* id;
  std::vector<SettingKey> keys;
};

BackgroundSchema backgroundSchemaOf(DesktopKind kind) {
  switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Budgie:
      // picture-uri-dark arrived with GNOME 42; older desktops have only picture-uri.
      return {"org.gnome.desktop.background",
              {{"picture-uri", KeyValue::FileUri, true},
               {"picture-uri-dark", KeyValue::FileUri, false},
               {"picture-options", KeyValue::PictureOption, true}}};
    case DesktopKind::Cinnamon:
      return {"org.cinnamon.desktop.background",
              {{"picture-uri", KeyValue::FileUri, true},
               {"picture-options", KeyValue::PictureOption, true}}};
    case DesktopKind::Mate:
      return {"org.mate.background",
              {{"picture-filename", KeyValue::FilePath, true},
               {"picture-options", KeyValue::PictureOption, true}}};
    default: return {nullptr, {}};
  }
}

Result<> setThroughGSettings(const BackgroundSchema& target, const QString& picturePath,
                             WallpaperStyle style) {
  const QString schemaId = QString::fromLatin1(target.id);
  // Creating a GSettings for a schema that is not installed aborts the process, so look first.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();  // not owned
  g_autoptr(GSettingsSchema) schema =
      source ? g_settings_schema_source_lookup(source, target.id, TRUE) : nullptr;
  if (!schema || !g_settings_schema_get_path(schema))
    return failure(QStringLiteral("The desktop's background setting (%1) is not installed: %2")
                       .arg(schemaId, kNotChanged));

  const QByteArray fileName = QFile::encodeName(picturePath);
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* uri = g_filename_to_uri(fileName.constData(), nullptr, &error);
  if (!uri)
    return failure(QStringLiteral("The picture %1 has no file address (%2): %3")
                       .arg(picturePath, QString::fromUtf8(error->message), kNotChanged));

  // Every value is checked before the first is written, so a missing key or a value the
  // desktop refuses leaves the wallpaper as it was.
  std::vector<std::pair<const char*, QByteArray>> writes;
  for (const SettingKey& key : target.keys) {
    if (!g_settings_schema_has_key(schema, key.name)) {
      if (!key.required) continue;
      return failure(QStringLiteral("The desktop's background setting %1 has no key %2: %3")
                         .arg(schemaId, QLatin1String(key.name), kNotChanged));
    }
    QByteArray text;
    switch (key.value) {
      case KeyValue::FileUri: text = uri; break;
      case KeyValue::FilePath: text = picturePath.toUtf8(); break;
      case KeyValue::PictureOption: text = gsettingsPictureOption(style); break;
    }
    // g_settings_set_string on a key of another type or outside its choices is a critical
    // warning, not an error we could report.
    g_autoptr(GSettingsSchemaKey) schemaKey = g_settings_schema_get_key(schema, key.name);
    g_autoptr(GVariant) value = g_variant_ref_sink(g_variant_new_string(text.constData()));
    if (!g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey),
                              G_VARIANT_TYPE_STRING) ||
        !g_settings_schema_key_range_check(schemaKey, value))
      return failure(QStringLiteral("The desktop's background setting %1 does not accept the "
                                    "value for %2: %3")
                         .arg(schemaId, QLatin1String(key.name), kNotChanged));
    writes.emplace_back(key.name, text);
  }

  g_autoptr(GSettings) settings = g_settings_new_full(schema, nullptr, nullptr);
  for (const auto& [key, text] : writes)
    if (!g_settings_is_writable(settings, key))
      return failure(QStringLiteral("The desktop's background setting %1 is locked (%2): %3")
                         .arg(schemaId, QLatin1String(key), kNotChanged));
  // One change for the desktop, so it does not draw the new picture with the old style first.
  g_settings_delay(settings);
  for (const auto& [key, text] : writes) g_settings_set_string(settings, key, text.constData());
  g_settings_apply(settings);
  // The desktop reads the setting from dconf; make sure the write left this process.
  g_settings_sync();
  qCDebug(lcWallpaper, "wallpaper set through %s", target.id);
  return success();
}

// ---- D-Bus: Plasma, Xfce ----

Result<> sessionBusReady(QDBusConnection& bus, const QString& service, const QString& desktop) {
  if (!bus.isConnected() || !bus.interface())
    return failure(QStringLiteral("The session bus is not available: %1").arg(kNotChanged));
  if (!bus.interface()->isServiceRegistered(service).value())
    return failure(QStringLiteral("%1 did not answer: %2").arg(desktop, kNotChanged));
  return success();
}

QDBusMessage callMethod(QDBusConnection& bus, const QString& service, const QString& path,
                        const QString& interface, const QString& method,
                        const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

Result<> setThroughPlasma(const QString& picturePath, WallpaperStyle style) {
  const QString service = QStringLiteral("org.kde.plasmashell");
  const QString desktop = QStringLiteral("KDE Plasma's desktop shell");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (Result<> ready = sessionBusReady(bus, service, desktop); !ready) return ready;
  const QDBusMessage reply = callMethod(
      bus, service, QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell"),
      QStringLiteral("evaluateScript"), {plasmaWallpaperScript(picturePath, style)});
  if (reply.type() == QDBusMessage::ErrorMessage)
    return failure(QStringLiteral("%1 refused the new wallpaper (%2): %3")
                       .arg(desktop, reply.errorMessage(), kNotChanged));
  qCDebug(lcWallpaper, "wallpaper set through the Plasma shell");
  return success();
}

Result<> setThroughXfconf(const QString& picturePath, WallpaperStyle style) {
  const QString service = QStringLiteral("org.xfce.Xfconf");
  const QString objectPath = QStringLiteral("/org/xfce/Xfconf");
  const QString interface = QStringLiteral("org.xfce.Xfconf");
  const QString channel = QStringLiteral("xfce4-desktop");
  const QString desktop = QStringLiteral("Xfce's settings service");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (Result<> ready = sessionBusReady(bus, service, desktop); !ready) return ready;

  const QDBusReply<QVariantMap> properties =
      callMethod(bus, service, objectPath, interface, QStringLiteral("GetAllProperties"),
                 {channel, QStringLiteral("/backdrop")});
  if (!properties.isValid())
    return failure(QStringLiteral("%1 did not list the desktop's backdrops (%2): %3")
                       .arg(desktop, properties.error().message(), kNotChanged));
  const std::vector<XfceBackdrop> backdrops = xfceBackdrops(properties.value().keys());
  if (backdrops.empty())
    return failure(QStringLiteral("Xfce's desktop has no backdrop to change: %1").arg(kNotChanged));

  for (const XfceBackdrop& backdrop : backdrops) {
    const std::pair<QString, QVariant> writes[] = {
        {backdrop.lastImage, picturePath},
        {backdrop.imageStyle, xfceImageStyle(style)},
    };
    for (const auto& [property, value] : writes) {
      const QDBusMessage reply =
          callMethod(bus, service, objectPath, interface, QStringLiteral("SetProperty"),
                     {channel, property, QVariant::fromValue(QDBusVariant(value))});
      if (reply.type() == QDBusMessage::ErrorMessage)
        return failure(QStringLiteral("%1 refused the new wallpaper (%2): %3")
                           .arg(desktop, reply.errorMessage(), kNotChanged));
    }
  }
  qCDebug(lcWallpaper, "wallpaper set on %zu Xfce backdrops", backdrops.size());
  return success();
}

}  // namespace

DesktopKind desktopKindFrom(const QString& xdgCurrentDesktop, const QString& desktopSession) {
  if (!xdgCurrentDesktop.trimmed().isEmpty()) {
    for (QStringView name : QStringView(xdgCurrentDesktop).split(u':', Qt::SkipEmptyParts))
      if (DesktopKind kind = lookUp(kCurrentDesktops, name.trimmed()); kind != DesktopKind::None)
        return kind;
    return DesktopKind::None;
  }
  // Older display managers put the session file's path here.
  const QString session = desktopSession.trimmed().section(u'/', -1);
  return lookUp(kSessions, session);
}

Result<> setDesktopWallpaper(const QString& picturePath, WallpaperStyle style) {
  const QFileInfo picture(picturePath);
  if (picturePath.isEmpty() || !picture.isFile())
    return failure(
        QStringLiteral("The picture %1 does not exist: %2").arg(picturePath, kNotChanged));
  const QString path = picture.absoluteFilePath();

  const DesktopKind kind = desktopKindFrom(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                           qEnvironmentVariable("DESKTOP_SESSION"));
  switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Budgie:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate: return setThroughGSettings(backgroundSchemaOf(kind), path, style);
    case DesktopKind::Plasma: return setThroughPlasma(path, style);
    case DesktopKind::Xfce: return setThroughXfconf(path, style);
    case DesktopKind::None: break;
  }
  return failure(QStringLiteral("No desktop that the player knows answered: %1").arg(kNotChanged));
}

}  // namespace kv::marks
