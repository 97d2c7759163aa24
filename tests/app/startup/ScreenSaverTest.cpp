// Screen-saver inhibition over the real session bus, against a stand-in for the desktop's
// org.freedesktop.ScreenSaver service that records every call. The stand-in lives on a bus
// connection and a thread of its own, so the player's blocking calls travel through the bus.
#include "app/startup/ScreenSaver.h"

#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <vector>

namespace kv::app {
namespace {

// One recorded bus call. An UnInhibit call leaves application and reason empty. The defaulted ==
// compares all four fields, so expected lists must match exactly.
struct Call {
  QString method;
  QString application;
  QString reason;
  uint cookie = 0;
  bool operator==(const Call&) const = default;
};

// Q_CLASSINFO gives the D-Bus interface name under which the exported slots appear. The slots run
// on the service thread while the test reads calls() from the main thread, so every access to
// calls_ and nextCookie_ takes mutex_.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  // Returns a copy taken under the lock, so the caller never reads the vector while a slot appends
  // to it.
  std::vector<Call> calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
  }

 public slots:
  // Cookies are handed out consecutively from 4711: the first Inhibit gets 4711 and the next gets
  // 4712, as the expected lists assume.
  uint Inhibit(const QString& application, const QString& reason) {
    QMutexLocker lock(&mutex_);
    const uint cookie = nextCookie_++;
    calls_.push_back({QStringLiteral("Inhibit"), application, reason, cookie});
    return cookie;
  }
  // Records whatever cookie arrives, without checking that it was ever issued.
  void UnInhibit(uint cookie) {
    QMutexLocker lock(&mutex_);
    calls_.push_back({QStringLiteral("UnInhibit"), {}, {}, cookie});
  }

 private:
  // Declared mutable so that the const calls() can lock it.
  mutable QMutex mutex_;
  std::vector<Call> calls_;
  uint nextCookie_ = 4711;
};

class ScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::test::guiApp();
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no D-Bus session bus";
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QString::fromLatin1(ScreenSaver::kService)))
      GTEST_SKIP() << "a real screen-saver service owns the name on this bus";
  }
  // Only runs when startService was called. The steps go in order: unregister the object and the
  // name, drop the private connection, stop the thread, and only then delete the service, because
  // it lives on that thread.
  void TearDown() override {
    if (!service_) return;
    QDBusConnection bus(kConnection);
    bus.unregisterObject(QString::fromLatin1(ScreenSaver::kPath));
    bus.unregisterService(QString::fromLatin1(ScreenSaver::kService));
    QDBusConnection::disconnectFromBus(kConnection);
    thread_.quit();
    thread_.wait();
    delete service_;
  }

  // Puts the stand-in on the bus.
  FakeScreenSaver& startService() {
    // The object moves to its thread before registration, so the bus dispatches its slots there.
    // If it stayed on the main thread, the player's blocking call from that thread could not be
    // answered.
    service_ = new FakeScreenSaver;
    service_->moveToThread(&thread_);
    thread_.start();
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
    EXPECT_TRUE(bus.registerObject(QString::fromLatin1(ScreenSaver::kPath), service_,
                                   QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(bus.registerService(QString::fromLatin1(ScreenSaver::kService)));
    return *service_;
  }

  static inline const QString kConnection = QStringLiteral("fake-screensaver");
  QThread thread_;
  FakeScreenSaver* service_ = nullptr;
};

// These are the application and reason strings the player is expected to send with each Inhibit.
const QString kApp = QString::fromLatin1(ScreenSaver::kApplicationName);
const QString kReason = QString::fromLatin1(ScreenSaver::kReason);

// Trace: the first true sends Inhibit and gets 4711; the repeated true sends nothing; false sends
// UnInhibit 4711; the repeated false sends nothing. Another true/false pair uses 4712, making
// exactly four calls.
TEST_F(ScreenSaverTest, InhibitKeepsTheCookieAndHandsItBack) {
  FakeScreenSaver& service = startService();
  ScreenSaver saver;
  saver.setInhibited(true);
  EXPECT_TRUE(saver.isInhibited());
  EXPECT_EQ(saver.method(), ScreenSaver::Method::DBus);
  EXPECT_EQ(saver.cookie(), 4711u);
  saver.setInhibited(true);  // already off: no second inhibition to leak
  saver.setInhibited(false);
  saver.setInhibited(false);
  EXPECT_FALSE(saver.isInhibited());
  EXPECT_EQ(saver.method(), ScreenSaver::Method::None);
  saver.setInhibited(true);
  saver.setInhibited(false);

  const std::vector<Call> expected{{QStringLiteral("Inhibit"), kApp, kReason, 4711},
                                   {QStringLiteral("UnInhibit"), {}, {}, 4711},
                                   {QStringLiteral("Inhibit"), kApp, kReason, 4712},
                                   {QStringLiteral("UnInhibit"), {}, {}, 4712}};
  EXPECT_EQ(service.calls(), expected);
}

// The destructor of an inhibited saver sends UnInhibit with its cookie. A saver that was never
// inhibited sends nothing, so exactly two calls arrive.
TEST_F(ScreenSaverTest, DestructionLiftsAnInhibitionStillInForce) {
  FakeScreenSaver& service = startService();
  {
    ScreenSaver saver;
    saver.setInhibited(true);
  }
  { ScreenSaver untouched; }  // never inhibited: nothing to lift
  const std::vector<Call> expected{{QStringLiteral("Inhibit"), kApp, kReason, 4711},
                                   {QStringLiteral("UnInhibit"), {}, {}, 4711}};
  EXPECT_EQ(service.calls(), expected);
}

TEST_F(ScreenSaverTest, WithoutTheServiceOffscreenNothingHappens) {
  // Offscreen there is no X display either, so neither way is open; the wish is still kept.
  ScreenSaver saver;
  saver.setInhibited(true);
  EXPECT_TRUE(saver.isInhibited());
  EXPECT_EQ(saver.method(), ScreenSaver::Method::None);
  saver.setInhibited(false);
  EXPECT_FALSE(saver.isInhibited());
  // The service turning up later is used at the next inhibition.
  FakeScreenSaver& service = startService();
  saver.setInhibited(true);
  EXPECT_EQ(saver.method(), ScreenSaver::Method::DBus);
  saver.setInhibited(false);
  EXPECT_EQ(service.calls().size(), 2u);
}

// Runs the probe under xvfb-run -a, which picks a free display number. The platform is xcb and
// there is no session bus address, so only the X path is available.
TEST(ScreenSaverX11, WithoutTheServiceTheXServerSaverIsSuspended) {
  // A real X server (Xvfb, which has the screen-saver extension) and no session bus.
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  QProcess probe;
  probe.setProcessEnvironment(env);
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral(KV_STARTUP_PROBE),
                        QStringLiteral("screensaver")});
  // The generous 30 s covers starting the X server as well as the probe.
  ASSERT_TRUE(probe.waitForFinished(30000));
  EXPECT_EQ(probe.exitCode(), 0);
  const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Exactly two lines, in order: "x11" while inhibited, then "none".
  EXPECT_EQ(lines, (QStringList{QStringLiteral("x11"), QStringLiteral("none")}));
}

}  // namespace
}  // namespace kv::app

#include "ScreenSaverTest.moc"
