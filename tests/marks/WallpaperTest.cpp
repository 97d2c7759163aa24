// The desktop wallpaper: which desktop answers, the Plasma shell script, Xfce's backdrops, and
// the GSettings desktops for real. Their schemas are written and compiled into the sandbox and
// GSettings runs on its memory backend, so no test reaches the user's desktop settings.
#include "marks/Wallpaper.h"
#include "marks/WallpaperScripts.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QUrl>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failures show the text, not its UTF-16 code units.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kv::marks {

void PrintTo(const XfceBackdrop& backdrop, std::ostream* os) {
  *os << backdrop.lastImage.toStdString() << " + " << backdrop.imageStyle.toStdString();
}

namespace {

// ---- which desktop answers ----

TEST(WallpaperDesktopKind, FromTheSessionVariables) {
  struct Case {
    const char* xdgCurrentDesktop;
    const char* desktopSession;
    DesktopKind expected;
  };
  // clang-format off
  const Case cases[] = {
    {"GNOME",               "gnome",                     DesktopKind::Gnome},
    {"ubuntu:GNOME",        "ubuntu",                    DesktopKind::Gnome},
    {"GNOME-Flashback:GNOME", "",                        DesktopKind::Gnome},
    {"Budgie:GNOME",        "budgie-desktop",            DesktopKind::Budgie},
    {"X-Cinnamon",          "cinnamon",                  DesktopKind::Cinnamon},
    {"mate",                "",                          DesktopKind::Mate},
    {"KDE",                 "plasmawayland",             DesktopKind::Plasma},
    {"XFCE",                "xubuntu",                   DesktopKind::Xfce},
    // A desktop the player does not know is not guessed from the session's name.
    {"Unity:Unity7:ubuntu", "gnome",                     DesktopKind::None},
    {"",                    "",                          DesktopKind::None},
    {"",                    "plasma",                    DesktopKind::Plasma},
    {"",                    "/usr/share/xsessions/xfce", DesktopKind::Xfce},
    {"",                    "ubuntu",                    DesktopKind::None},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdgCurrentDesktop) + " / " + c.desktopSession);
    EXPECT_EQ(desktopKindFrom(QString::fromUtf8(c.xdgCurrentDesktop),
                              QString::fromUtf8(c.desktopSession)),
              c.expected);
  }
}

// ---- Plasma ----

// The first line of the script, "var image = <literal>;", parsed back as JSON.
QString imageLiteralOf(const QString& script) {
  const QString line = script.section(u'\n', 0, 0);
  const QString prefix = QStringLiteral("var image = ");
  if (!line.startsWith(prefix) || !line.endsWith(u';')) return QStringLiteral("<no literal>");
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson('[' + line.mid(prefix.size()).chopped(1).toUtf8() + ']', &error);
  if (error.error != QJsonParseError::NoError || document.array().size() != 1)
    return QStringLiteral("<not one JSON string>");
  return document.array().at(0).toString();
}

TEST(WallpaperPlasmaScript, AHostileFileNameStaysInsideItsLiteral) {
  const QString plainPath = QStringLiteral("/home/user/capture.png");
  const QString hostilePath = QStringLiteral(
      "/home/user/a\"b'c\\\"\n;desktops()[0].wallpaperPlugin = \"x\"; // \u00e9 #1 %41.png");
  for (WallpaperStyle style :
       {WallpaperStyle::Centred, WallpaperStyle::Tiled, WallpaperStyle::Stretched}) {
    const QString plain = plasmaWallpaperScript(plainPath, style);
    const QString hostile = plasmaWallpaperScript(hostilePath, style);
    EXPECT_EQ(QUrl(imageLiteralOf(plain)).toLocalFile(), plainPath);
    EXPECT_EQ(QUrl(imageLiteralOf(hostile)).toLocalFile(), hostilePath);
    // Apart from the literal, the script is the same whatever the file is called.
    EXPECT_EQ(hostile.section(u'\n', 1), plain.section(u'\n', 1));
  }
}

// ---- Xfce ----

TEST(WallpaperXfceBackdrops, EveryLastImageWithItsStyle) {
  struct Case {
    QStringList properties;
    std::vector<XfceBackdrop> expected;
  };
  const QString m0 = QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0");
  const QString m1 = QStringLiteral("/backdrop/screen0/monitoreDP-1/workspace1");
  const Case cases[] = {
      {{}, {}},
      {{m1 + "/last-image", m1 + "/image-style", m0 + "/color-style", m0 + "/last-image",
        QStringLiteral("/backdrop/single-workspace-mode"), m0 + "/last-image-old",
        QStringLiteral("/last-image")},
       {{m0 + "/last-image", m0 + "/image-style"}, {m1 + "/last-image", m1 + "/image-style"}}},
      // A workspace that never had a style still gets one.
      {{m0 + "/last-image"}, {{m0 + "/last-image", m0 + "/image-style"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties.join(u' ').toStdString());
    EXPECT_EQ(xfceBackdrops(c.properties), c.expected);
  }
}

// ---- Plasma and Xfce over the session bus ----

// One call a stand-in desktop service received.
struct BusCall {
  QString method;
  QStringList arguments;
  QVariant value;  // SetProperty's value, as it arrived
  bool operator==(const BusCall&) const = default;
};

class StandInService : public QObject {
 public:
  std::vector<BusCall> calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
  }

 protected:
  void record(BusCall call) {
    QMutexLocker lock(&mutex_);
    calls_.push_back(std::move(call));
  }

 private:
  mutable QMutex mutex_;
  std::vector<BusCall> calls_;
};

class StandInPlasmaShell : public StandInService {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
 public slots:
  void evaluateScript(const QString& script) {
    record({QStringLiteral("evaluateScript"), {script}, {}});
  }
};

class StandInXfconf : public StandInService {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")
 public:
  QVariantMap properties;

 public slots:
  QVariantMap GetAllProperties(const QString& channel, const QString& base) {
    record({QStringLiteral("GetAllProperties"), {channel, base}, {}});
    return properties;
  }
  void SetProperty(const QString& channel, const QString& property, const QDBusVariant& value) {
    record({QStringLiteral("SetProperty"), {channel, property}, value.variant()});
  }
};

// The desktop's service stood in for on a bus connection and a thread of its own, so the
// wallpaper code's blocking calls travel through the real bus. Where the desktop itself owns the
// name (a test run inside that desktop), the test is skipped: it must never reach it.
class WallpaperBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "kv-tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no D-Bus session bus";
  }
  void TearDown() override {
    qunsetenv("XDG_CURRENT_DESKTOP");
    if (!service_) return;
    QDBusConnection bus(kConnection);
    bus.unregisterObject(objectPath_);
    bus.unregisterService(serviceName_);
    QDBusConnection::disconnectFromBus(kConnection);
    thread_.quit();
    thread_.wait();
    delete service_;
  }

  // Puts `service` on the bus; false when the name is someone else's.
  bool start(StandInService* service, const QString& name, const QString& objectPath) {
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(name)) {
      delete service;
      return false;
    }
    service_ = service;
    serviceName_ = name;
    objectPath_ = objectPath;
    service_->moveToThread(&thread_);
    thread_.start();
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
    return bus.registerObject(objectPath, service_, QDBusConnection::ExportAllSlots) &&
           bus.registerService(name);
  }

  QString picture() {
    const QString path =
        kv::test::makeTempFolder(QStringLiteral("bus")) + QStringLiteral("/a \"b\".png");
    EXPECT_TRUE(kv::test::writeFile(path, QByteArrayLiteral("picture")));
    return path;
  }

  static inline const QString kConnection = QStringLiteral("stand-in-desktop");
  QThread thread_;
  StandInService* service_ = nullptr;
  QString serviceName_;
  QString objectPath_;
};

TEST_F(WallpaperBusTest, PlasmaRunsTheScript) {
  auto* shell = new StandInPlasmaShell;
  if (!start(shell, QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell")))
    GTEST_SKIP() << "a Plasma shell owns the name on this bus";
  qputenv("XDG_CURRENT_DESKTOP", "KDE");
  const QString path = picture();
  const Result<> result = setDesktopWallpaper(path, WallpaperStyle::Tiled);
  ASSERT_TRUE(result) << result.error().toStdString();
  const std::vector<BusCall> calls = shell->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, QStringLiteral("evaluateScript"));
  EXPECT_EQ(QUrl(imageLiteralOf(calls[0].arguments.value(0))).toLocalFile(), path);
}

TEST_F(WallpaperBusTest, XfceSetsEveryBackdrop) {
  auto* xfconf = new StandInXfconf;
  const QString m0 = QStringLiteral("/backdrop/screen0/monitor0/workspace0");
  const QString m1 = QStringLiteral("/backdrop/screen0/monitor1/workspace0");
  xfconf->properties = {{m0 + "/last-image", QStringLiteral("/old.png")},
                        {m0 + "/image-style", 5},
                        {m0 + "/color-style", 0},
                        {m1 + "/last-image", QStringLiteral("/old.png")}};
  if (!start(xfconf, QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf")))
    GTEST_SKIP() << "Xfce's settings service owns the name on this bus";
  qputenv("XDG_CURRENT_DESKTOP", "XFCE");
  const QString path = picture();
  const Result<> result = setDesktopWallpaper(path, WallpaperStyle::Stretched);
  ASSERT_TRUE(result) << result.error().toStdString();
  const QString channel = QStringLiteral("xfce4-desktop");
  const QString set = QStringLiteral("SetProperty");
  // Xfconf keeps a property's type: the picture a string, the style an int32.
  const std::vector<BusCall> expected{
      {QStringLiteral("GetAllProperties"), {channel, QStringLiteral("/backdrop")}, {}},
      {set, {channel, m0 + "/last-image"}, path},
      {set, {channel, m0 + "/image-style"}, 3},
      {set, {channel, m1 + "/last-image"}, path},
      {set, {channel, m1 + "/image-style"}, 3},
  };
  const std::vector<BusCall> calls = xfconf->calls();
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].method, expected[i].method);
    EXPECT_EQ(calls[i].arguments, expected[i].arguments);
    EXPECT_EQ(calls[i].value, expected[i].value) << calls[i].value.toString().toStdString();
    EXPECT_STREQ(calls[i].value.metaType().name(), expected[i].value.metaType().name());
  }
}

// ---- GSettings, for real ----

// The keys the desktops' own schemas give, with their choices as enums like theirs.
constexpr char kGnomeSchema[] = R"(<schemalist>
  <enum id="test.gnome.BackgroundStyle">
    <value nick="none" value="0"/><value nick="wallpaper" value="1"/>
    <value nick="centered" value="2"/><value nick="scaled" value="3"/>
    <value nick="stretched" value="4"/><value nick="zoom" value="5"/>
    <value nick="spanned" value="6"/>
  </enum>
  <schema id="org.gnome.desktop.background" path="/org/gnome/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-uri-dark" type="s"><default>''</default></key>
    <key name="picture-options" enum="test.gnome.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
</schemalist>
)";

constexpr char kMateSchema[] = R"(<schemalist>
  <enum id="test.mate.BackgroundStyle">
    <value nick="wallpaper" value="0"/><value nick="centered" value="1"/>
    <value nick="scaled" value="2"/><value nick="stretched" value="3"/>
    <value nick="zoom" value="4"/><value nick="spanned" value="5"/>
  </enum>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
    <key name="picture-options" enum="test.mate.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
</schemalist>
)";

// Cinnamon's schema without picture-options: a desktop whose setting lacks a key.
constexpr char kCinnamonSchemaLackingOptions[] = R"(<schemalist>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
  </schema>
</schemalist>
)";

// A folder of schemas compiled the way a desktop installs them; empty on failure.
QString compileSchemas(const QString& hint,
                       const std::vector<std::pair<QString, const char*>>& schemas) {
  const QString folder = kv::test::makeTempFolder(hint);
  for (const auto& [name, xml] : schemas)
    if (!kv::test::writeFile(folder + u'/' + name + QStringLiteral(".gschema.xml"), xml)) return {};
  QProcess compiler;
  compiler.start(QStringLiteral("glib-compile-schemas"), {QStringLiteral("--strict"), folder});
  if (!compiler.waitForFinished(30000) || compiler.exitStatus() != QProcess::NormalExit ||
      compiler.exitCode() != 0) {
    ADD_FAILURE() << "glib-compile-schemas: " << compiler.errorString().toStdString() << ' '
                  << compiler.readAllStandardError().toStdString();
    return {};
  }
  return folder;
}

// GIO reads these once, at the first GSettings use, so they are set before any test runs.
class GSettingsSandbox : public ::testing::Environment {
 public:
  void SetUp() override {
    // First of all: nothing in this process may reach the user's dconf.
    qputenv("GSETTINGS_BACKEND", "memory");
    // Only the schemas written here count, whether or not the system has the desktops' own.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(kv::test::makeTempFolder(QStringLiteral("share"))));
    const QString schemas = compileSchemas(
        QStringLiteral("schemas"),
        {{QStringLiteral("org.gnome.desktop.background"), kGnomeSchema},
         {QStringLiteral("org.mate.background"), kMateSchema},
         {QStringLiteral("org.cinnamon.desktop.background"), kCinnamonSchemaLackingOptions}});
    ASSERT_FALSE(schemas.isEmpty());
    qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(schemas));
  }
};

const ::testing::Environment* const kGSettingsSandbox =
    ::testing::AddGlobalTestEnvironment(new GSettingsSandbox);

QString readString(const char* schema, const char* key) {
  g_autoptr(GSettings) settings = g_settings_new(schema);
  g_autofree gchar* value = g_settings_get_string(settings, key);
  return QString::fromUtf8(value);
}

// The local file a file:// URI names, decoded by GLib as the desktop decodes it.
QString fileOfUri(const QString& uri) {
  g_autofree gchar* file = g_filename_from_uri(uri.toUtf8().constData(), nullptr, nullptr);
  return file ? QFile::decodeName(file) : QStringLiteral("<not a file URI: %1>").arg(uri);
}

class WallpaperGSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("DESKTOP_SESSION", ""); }
  void TearDown() override { qunsetenv("XDG_CURRENT_DESKTOP"); }

  // A picture file (the wallpaper code does not look inside it).
  QString picture(const QString& name) {
    const QString path = folder_ + u'/' + name;
    EXPECT_TRUE(kv::test::writeFile(path, QByteArrayLiteral("picture")));
    return path;
  }

  const QString folder_ = kv::test::makeTempFolder(QStringLiteral("pictures"));
};

TEST_F(WallpaperGSettingsTest, GnomeGetsThePictureAndStyle) {
  struct Case {
    const char* xdgCurrentDesktop;
    QString fileName;
    WallpaperStyle style;
    const char* pictureOption;
  };
  // clang-format off
  const Case cases[] = {
    {"GNOME",        QStringLiteral("capture 1.png"),                  WallpaperStyle::Centred,   "centered"},
    {"ubuntu:GNOME", QStringLiteral("quote\"'back\\slash.png"),        WallpaperStyle::Tiled,     "wallpaper"},
    {"Budgie:GNOME", QStringLiteral("new\nline #1 %41 \u00e9t\u00e9.png"), WallpaperStyle::Stretched, "stretched"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgCurrentDesktop);
    qputenv("XDG_CURRENT_DESKTOP", c.xdgCurrentDesktop);
    const QString path = picture(c.fileName);
    const Result<> result = setDesktopWallpaper(path, c.style);
    ASSERT_TRUE(result) << result.error().toStdString();
    const char* schema = "org.gnome.desktop.background";
    EXPECT_EQ(fileOfUri(readString(schema, "picture-uri")), path);
    EXPECT_EQ(readString(schema, "picture-uri-dark"), readString(schema, "picture-uri"));
    EXPECT_EQ(readString(schema, "picture-options"), QLatin1String(c.pictureOption));
  }
}

TEST_F(WallpaperGSettingsTest, MateGetsAPlainPath) {
  qputenv("XDG_CURRENT_DESKTOP", "MATE");
  const QString path = picture(QStringLiteral("mate capture \u00e9.png"));
  const Result<> result = setDesktopWallpaper(path, WallpaperStyle::Tiled);
  ASSERT_TRUE(result) << result.error().toStdString();
  EXPECT_EQ(readString("org.mate.background", "picture-filename"), path);
  EXPECT_EQ(readString("org.mate.background", "picture-options"), QStringLiteral("wallpaper"));
}

TEST_F(WallpaperGSettingsTest, BadInputLeavesTheSettingAsItWas) {
  // A desktop whose setting lacks a key: nothing of it is written.
  qputenv("XDG_CURRENT_DESKTOP", "X-Cinnamon");
  Result<> result = setDesktopWallpaper(picture(QStringLiteral("a.png")), WallpaperStyle::Centred);
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.error().contains(QStringLiteral("picture-options")))
      << result.error().toStdString();
  EXPECT_EQ(readString("org.cinnamon.desktop.background", "picture-uri"), QString());

  // A picture that is not there.
  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  const QString before = readString("org.gnome.desktop.background", "picture-uri");
  result = setDesktopWallpaper(folder_ + QStringLiteral("/missing.png"), WallpaperStyle::Centred);
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.error().contains(QStringLiteral("does not exist")))
      << result.error().toStdString();
  EXPECT_EQ(readString("org.gnome.desktop.background", "picture-uri"), before);
}

TEST_F(WallpaperGSettingsTest, NoDesktopSaysSo) {
  qputenv("XDG_CURRENT_DESKTOP", "");
  const Result<> result =
      setDesktopWallpaper(picture(QStringLiteral("b.png")), WallpaperStyle::Centred);
  EXPECT_FALSE(result);
  EXPECT_EQ(
      result.error(),
      QStringLiteral("No desktop that the player knows answered: the wallpaper was not changed."));
}

// GIO settles its schema folders once per process, and a GSettings for an absent schema would
// abort it; so this runs in a fresh process of its own, which must end normally.
TEST(WallpaperGSettingsDeathTest, AnAbsentSchemaIsAFailureNotACrash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString mateOnly = compileSchemas(QStringLiteral("mate-only"),
                                          {{QStringLiteral("org.mate.background"), kMateSchema}});
  ASSERT_FALSE(mateOnly.isEmpty());
  const QString path =
      kv::test::makeTempFolder(QStringLiteral("absent")) + QStringLiteral("/c.png");
  ASSERT_TRUE(kv::test::writeFile(path, QByteArrayLiteral("picture")));
  EXPECT_EXIT(
      {
        qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(mateOnly));
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        const Result<> result = setDesktopWallpaper(path, WallpaperStyle::Centred);
        std::fprintf(stderr, "%s\n", qPrintable(result.error()));
        std::exit(result ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "org\\.gnome\\.desktop\\.background\\) is not installed");
}

}  // namespace
}  // namespace kv::marks

#include "WallpaperTest.moc"
