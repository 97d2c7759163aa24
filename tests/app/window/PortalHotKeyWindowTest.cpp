// The hot keys on a Wayland desktop through the desktop portal's global shortcuts. The session
// bus of the test run has no desktop, so a portal of the test's own answers on a connection of
// its own, as the desktop's would: it creates sessions, takes the bound shortcuts and activates
// them. The windows find it the way they find the desktop's (a Wayland display, no X server).
#include "WindowFixture.h"

#include "input/HotKeys.h"
#include "input/system/PortalHotKeyService.h"
#include "media/widgets/DialogHost.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <map>

namespace kv::app {
namespace {

using test::waitFor;

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's global shortcuts, as a desktop's portal offers them. It answers on a thread of
// its own, as a desktop's portal answers from another process while the player waits.
class TestPortal : public QDBusVirtualObject {
 public:
  explicit TestPortal(QDBusConnection bus) : bus_(std::move(bus)) {}

  std::size_t boundCount() const {
    QMutexLocker lock(&mutex_);
    return bound.size();
  }
  bool binds(const QString& trigger) const {
    QMutexLocker lock(&mutex_);
    return bound.count(trigger) == 1;
  }
  // The session the shortcuts are bound in now; empty while none.
  QString boundSession() const {
    QMutexLocker lock(&mutex_);
    return boundIn == session ? session : QString();
  }
  int sessionCount() const {
    QMutexLocker lock(&mutex_);
    return sessions;
  }
  bool wasClosed(const QString& path) const {
    QMutexLocker lock(&mutex_);
    return closed.contains(path);
  }

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    QMutexLocker lock(&mutex_);
    const QString member = message.member();
    if (member == QLatin1String("Get")) {  // the interface's version
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(2u))));
      return true;
    }
    if (member == QLatin1String("Close")) {
      closed << message.path();
      if (message.path() == session) session.clear();
      connection.send(message.createReply());
      return true;
    }
    const auto options = qdbus_cast<QVariantMap>(message.arguments().constLast());
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request =
        kPortalPath +
        QStringLiteral("/request/%1/%2").arg(sender, options.value("handle_token").toString());
    QVariantMap results;
    if (member == QLatin1String("CreateSession")) {
      ++sessions;
      session = kPortalPath + QStringLiteral("/session/%1/%2")
                                  .arg(sender, options.value("session_handle_token").toString());
      results.insert(QStringLiteral("session_handle"), session);
    } else if (member == QLatin1String("BindShortcuts")) {
      bound.clear();
      const QDBusArgument list = message.arguments().at(1).value<QDBusArgument>();
      list.beginArray();
      while (!list.atEnd()) {
        QString id;
        QVariantMap properties;
        list.beginStructure();
        list >> id >> properties;
        list.endStructure();
        bound[properties.value("preferred_trigger").toString()] = id;
      }
      list.endArray();
      boundIn = message.arguments().at(0).value<QDBusObjectPath>().path();
    } else {
      return false;
    }
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    // The answer comes as the request's Response, after the call returned.
    QTimer::singleShot(0, [this, request, results] {
      QDBusMessage response = QDBusMessage::createSignal(
          request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
      response << 0u << results;
      bus_.send(response);
    });
    return true;
  }

  // The desktop saw the trigger pressed.
  void activate(const QString& trigger) {
    QMutexLocker lock(&mutex_);
    QDBusMessage activated = QDBusMessage::createSignal(
        kPortalPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
        QStringLiteral("Activated"));
    activated << QVariant::fromValue(QDBusObjectPath(session)) << bound.at(trigger) << qulonglong(0)
              << QVariantMap();
    bus_.send(activated);
  }

  mutable QMutex mutex_;
  QDBusConnection bus_;
  int sessions = 0;
  QString session;
  QString boundIn;
  std::map<QString, QString> bound;  // trigger -> shortcut id
  QStringList closed;
};

class PortalHotKeys : public test::WindowsFixture {
 protected:
  void SetUp() override {
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    if (qEnvironmentVariableIsSet("DISPLAY") && QGuiApplication::platformName() == "xcb")
      GTEST_SKIP() << "an X server is the desktop here";
    bus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("kv-portal")));
    portal = std::make_unique<TestPortal>(*bus);
    portal->moveToThread(&portalThread);
    portalThread.start();
    ASSERT_TRUE(bus->registerVirtualObject(kPortalPath, portal.get(), QDBusConnection::SubPath));
    if (!bus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
      GTEST_SKIP() << "a desktop portal runs on this bus";
    display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", "kv-test-wayland");
  }
  void TearDown() override {
    WindowsFixture::TearDown();
    if (!bus) return;
    if (!portalThread.isRunning()) return;
    qunsetenv("WAYLAND_DISPLAY");
    if (!display.isEmpty()) qputenv("DISPLAY", display);
    bus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus->unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
    portalThread.quit();
    portalThread.wait();
    portal.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("kv-portal"));
  }

  std::unique_ptr<QDBusConnection> bus;
  std::unique_ptr<TestPortal> portal;
  QThread portalThread;
  QByteArray display;
};

TEST_F(PortalHotKeys, TheDesktopsShortcutsRunTheActionsAndAreLetGoWhileSuspended) {
  start();
  ASSERT_TRUE(core->hotKeys().service().systemWide());
  ASSERT_TRUE(waitFor([this] {
    return portal->boundCount() == std::size_t(input::kActionCount) &&
           !portal->boundSession().isEmpty();
  }));
  EXPECT_TRUE(portal->binds(QStringLiteral("CTRL+o")));
  EXPECT_TRUE(portal->binds(QStringLiteral("KP_Add")));
  EXPECT_TRUE(portal->binds(QStringLiteral("CTRL+ALT+Left")));
  EXPECT_TRUE(core->hotKeys().serviceNote().isEmpty());

  QStringList ran;
  QObject::connect(&core->commands(), &input::CommandRegistry::commandRun,
                   [&ran](const QString& id) { ran << id; });
  portal->activate(QStringLiteral("CTRL+o"));
  EXPECT_TRUE(waitFor([&ran] { return ran.contains(QStringLiteral("toggle-osd")); }));
  EXPECT_FALSE(core->osdChecked());

  // Minimised: the session closes, so the desktop frees the keys; restored: bound anew.
  const QString first = portal->boundSession();
  form1->minimizeToTray();
  EXPECT_TRUE(waitFor([&] { return portal->wasClosed(first); }));
  form1->restoreFromTray();
  ASSERT_TRUE(waitFor([this, &first] {
    const QString now = portal->boundSession();
    return !now.isEmpty() && now != first &&
           portal->boundCount() == std::size_t(input::kActionCount);
  }));
  EXPECT_EQ(portal->sessionCount(), 2);
  ran.clear();
  portal->activate(QStringLiteral("CTRL+o"));
  EXPECT_TRUE(waitFor([&ran] { return ran.contains(QStringLiteral("toggle-osd")); }));
  EXPECT_TRUE(core->osdChecked());
}

}  // namespace
}  // namespace kv::app
