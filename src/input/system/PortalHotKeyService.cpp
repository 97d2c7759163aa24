/*
 * Binds hot keys as global shortcuts of the desktop portal over the session bus, and turns the
 * portal's Activated signal back into hot-key presses. registerHotKey only records a combination
 * and schedules one queued bind per round. The first bind creates a portal session, and each later
 * bind sends the whole list again. Portal methods answer with a Response signal on a request
 * object, which callWithRequest connects before making the call. requestPath_ holds the one
 * request awaited at a time, creating_ marks a session being created, and comparing round_ with
 * createdRound_ tells whether unregisterAll ran before that session arrived.
 */
#include "input/system/PortalHotKeyService.h"

#include "input/X11KeySyms.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>

namespace kv::input {

Q_LOGGING_CATEGORY(lcPortalKeys, "kv.input.portal", QtWarningMsg)

// One shortcut of BindShortcuts: its id and its properties (a(sa{sv})).
struct PortalShortcut {
  QString id;
  QVariantMap properties;
};

// Marshals a shortcut as the D-Bus structure (sa{sv}) that BindShortcuts expects;
// qDBusRegisterMetaType needs both this and the matching operator>>.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

}  // namespace kv::input

// Declared outside the namespace, as the macro requires, so that QVariant::fromValue can wrap the
// shortcut list.
Q_DECLARE_METATYPE(kv::input::PortalShortcut)

namespace kv::input {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kIdPrefix = QStringLiteral("kv-");

QDBusMessage portalCall(const QString& method) {
  return QDBusMessage::createMethodCall(kService, kPath, kShortcuts, method);
}

}  // namespace

bool PortalHotKeyService::available() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << kShortcuts << QStringLiteral("version");
  // Blocks for at most three seconds; an error or a timeout counts as no portal.
  return bus.call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

PortalHotKeyService::PortalHotKeyService(QObject* parent) : QObject(parent) {
  qDBusRegisterMetaType<PortalShortcut>();
  qDBusRegisterMetaType<QList<PortalShortcut>>();
  // Connected without a session filter, so onActivated compares each signal's session with
  // session_ itself.
  QDBusConnection::sessionBus().connect(kService, kPath, kShortcuts, QStringLiteral("Activated"),
                                        this, SLOT(onActivated(QDBusMessage)));
}

PortalHotKeyService::~PortalHotKeyService() { unregisterAll(); }

quint16 PortalHotKeyService::registerHotKey(const KeyCombo& combo) {
  if (shortcutTrigger(combo).isEmpty()) return 0;
  const bool taken = std::any_of(registered_.begin(), registered_.end(),
                                 [&combo](const Registration& r) { return r.combo == combo; });
  // While fewer than 0xFFFF registrations exist, a free non-zero identifier remains, so the search
  // below ends. A duplicate combination, or one without a trigger, gets 0.
  if (taken || registered_.size() >= 0xFFFF) return 0;
  do {
    ++lastIdentifier_;
  } while (lastIdentifier_ == 0 ||
           std::any_of(registered_.begin(), registered_.end(),
                       [this](const Registration& r) { return r.identifier == lastIdentifier_; }));
  registered_.push_back({lastIdentifier_, combo});
  scheduleBind();
  return lastIdentifier_;
}

void PortalHotKeyService::unregisterAll() {
  // Bumping the round marks any session still being created as stale, so onSessionCreated closes
  // that session instead of binding into it.
  ++round_;
  registered_.clear();
  if (!creating_) dropRequest();  // a session being created is closed when it comes
  closeSession();
}

void PortalHotKeyService::scheduleBind() {
  if (bindScheduled_) return;
  bindScheduled_ = true;
  // The whole round of registrations in one binding, once the caller is done.
  QMetaObject::invokeMethod(
      this,
      [this] {
        bindScheduled_ = false;
        // While a session is being created, the bind waits: onSessionCreated binds every
        // registration present when the session arrives, including ones added meanwhile.
        if (registered_.empty() || creating_) return;
        if (session_.isEmpty())
          createSession();
        else
          bindShortcuts();
      },
      Qt::QueuedConnection);
}

void PortalHotKeyService::callWithRequest(QDBusMessage call, const QString& token,
                                          const char* slot) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The request path uses the caller's unique bus name without its leading colon and with dots
  // turned into underscores, so ":1.42" becomes "1_42".
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  // Only one request is awaited at a time; a new call drops the previous request's connection.
  dropRequest();
  requestPath_ = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  bus.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this, slot);
  // Never waits: the portal may be slow to start, and the player goes on meanwhile.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
  const QString predicted = requestPath_;
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, predicted, slot] {
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    // dropRequest clears requestPath_ and a later call replaces it, so a reply to an older request
    // is ignored here.
    if (requestPath_ != predicted) return;  // another request took over
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      qCWarning(lcPortalKeys, "the desktop portal refused a call: %s",
                qPrintable(reply.errorMessage()));
      dropRequest();
      // Clearing creating_ lets the next scheduled bind try a new session.
      creating_ = false;
      return;
    }
    // A portal older than the predictable request paths answers on the path it returns.
    const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty() || path == requestPath_) return;
    dropRequest();
    requestPath_ = path;
    QDBusConnection::sessionBus().connect(kService, requestPath_, kRequest,
                                          QStringLiteral("Response"), this, slot);
  });
}

void PortalHotKeyService::dropRequest() {
  if (requestPath_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                 SLOT(onSessionCreated(uint, QVariantMap)));
  bus.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                 SLOT(onBound(uint, QVariantMap)));
  requestPath_.clear();
}

void PortalHotKeyService::createSession() {
  const QString token =
      QStringLiteral("kv%1_%2").arg(QCoreApplication::applicationPid()).arg(++tokens_);
  QDBusMessage call = portalCall(QStringLiteral("CreateSession"));
  call << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("session_handle_token"), token + QStringLiteral("s")}};
  creating_ = true;
  // Records the round so that onSessionCreated can see whether unregisterAll ran before the answer
  // came.
  createdRound_ = round_;
  callWithRequest(call, token, SLOT(onSessionCreated(uint, QVariantMap)));
}

void PortalHotKeyService::onSessionCreated(uint response, const QVariantMap& results) {
  creating_ = false;
  dropRequest();
  const QString session = results.value(QStringLiteral("session_handle")).toString();
  // A non-zero response or a missing handle leaves session_ empty and creating_ cleared, so a
  // later registration's scheduled bind asks for a new session.
  if (response != 0 || session.isEmpty()) {
    qCWarning(lcPortalKeys, "the desktop gave no shortcut session (response %u)", response);
    return;
  }
  session_ = session;
  if (createdRound_ != round_) {
    // The keys were let go meanwhile: this session holds none of the new round's.
    closeSession();
    // Registrations made after unregisterAll get a fresh session of their own.
    if (!registered_.empty()) createSession();
    return;
  }
  bindShortcuts();
}

void PortalHotKeyService::bindShortcuts() {
  QList<PortalShortcut> shortcuts;
  for (const Registration& r : registered_) {
    const QString trigger = shortcutTrigger(r.combo);
    // Each id is the prefix plus the identifier. For example, identifier 3 for Shift+F1 gives id
    // "kv-3", with description and preferred trigger both "SHIFT+F1".
    shortcuts << PortalShortcut{
        kIdPrefix + QString::number(r.identifier),
        {{QStringLiteral("description"), trigger}, {QStringLiteral("preferred_trigger"), trigger}}};
  }
  const QString token =
      QStringLiteral("kv%1_%2").arg(QCoreApplication::applicationPid()).arg(++tokens_);
  QDBusMessage call = portalCall(QStringLiteral("BindShortcuts"));
  call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts)
       << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
  callWithRequest(call, token, SLOT(onBound(uint, QVariantMap)));
}

void PortalHotKeyService::onBound(uint response, const QVariantMap& /*results*/) {
  dropRequest();
  if (response != 0)
    qCWarning(lcPortalKeys, "the desktop did not bind the shortcuts (response %u)", response);
}

void PortalHotKeyService::closeSession() {
  if (session_.isEmpty()) return;
  QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(kService, session_, kSession, QStringLiteral("Close")),
      QDBus::NoBlock);
  session_.clear();
}

void PortalHotKeyService::onActivated(const QDBusMessage& signal) {
  // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
  const QVariantList args = signal.arguments();
  // With fewer than two arguments, or no current session, there is nothing to match against.
  if (args.size() < 2 || session_.isEmpty()) return;
  const QString session = args.at(0).value<QDBusObjectPath>().path();
  const QString shortcut = args.at(1).toString();
  if (session != session_ || !shortcut.startsWith(kIdPrefix)) return;
  bool ok = false;
  // Strips the prefix, so "kv-3" gives 3. A non-numeric rest leaves ok false, and the search then
  // finds nothing.
  const uint identifier = shortcut.mid(kIdPrefix.size()).toUInt(&ok);
  const auto it = std::find_if(registered_.begin(), registered_.end(), [&](const Registration& r) {
    return ok && r.identifier == identifier;
  });
  if (it == registered_.end()) return;
  // The press carries whether any of the application's windows has focus.
  deliver({it->identifier, it->combo, QGuiApplication::focusWindow() != nullptr});
}

}  // namespace kv::input
