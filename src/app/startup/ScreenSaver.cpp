#include "app/startup/ScreenSaver.h"

#include "app/startup/Logging.h"
#include "app/startup/X11ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace kv::app {

namespace {

constexpr int kCallTimeoutMs = 2000;
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";

QDBusMessage call(const char* method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QString::fromLatin1(ScreenSaver::kService), QString::fromLatin1(ScreenSaver::kPath),
      QString::fromLatin1(kInterface), QString::fromLatin1(method));
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

ScreenSaver::ScreenSaver(QObject* parent) : QObject(parent) {}

ScreenSaver::~ScreenSaver() { setInhibited(false); }

void ScreenSaver::setInhibited(bool inhibited) {
  if (inhibited == inhibited_) return;
  if (!inhibited) {
    if (method_ == Method::DBus)
      uninhibitOverDBus();
    else if (method_ == Method::X11)
      suspendX11ScreenSaver(false);
    inhibited_ = false;
    method_ = Method::None;
    return;
  }
  inhibited_ = true;
  if (inhibitOverDBus())
    method_ = Method::DBus;
  else if (suspendX11ScreenSaver(true))
    method_ = Method::X11;
  else {
    method_ = Method::None;
    if (!reportedUnavailable_) {
      qCInfo(
          lcStartup,
          "screen saver: neither %s nor the X screen saver extension is available; left as it is",
          kService);
      reportedUnavailable_ = true;
    }
  }
}

bool ScreenSaver::inhibitOverDBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  if (!bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value()) return false;
  const QDBusReply<uint> reply =
      call("Inhibit", {QString::fromLatin1(kApplicationName), QString::fromLatin1(kReason)});
  if (!reply.isValid()) {
    qCWarning(lcStartup, "screen saver: Inhibit failed: %s", qPrintable(reply.error().message()));
    return false;
  }
  cookie_ = reply.value();
  return true;
}

void ScreenSaver::uninhibitOverDBus() {
  const QDBusMessage reply = call("UnInhibit", {cookie_});
  if (reply.type() == QDBusMessage::ErrorMessage)
    qCWarning(lcStartup, "screen saver: UnInhibit failed: %s", qPrintable(reply.errorMessage()));
  cookie_ = 0;
}

}  // namespace kv::app
