#pragma once
// System-wide hot keys on Wayland, through the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts over the session bus). The registrations of one round
// are bound together in a new portal session once control returns to the event loop, each with
// its key as the preferred trigger; the desktop may ask the user to confirm them or to choose
// other keys. Unregistering closes the session, which lets the desktop free the keys. A press
// arrives as the session's Activated signal.
//
// The portal answers later, so registerHotKey cannot know of a refusal: it hands out the
// identifier at once and the desktop decides.

#include "input/HotKeyService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace kv::input {

class PortalHotKeyService : public QObject, public HotKeyService {
  Q_OBJECT
 public:
  // Whether the session bus has a desktop portal offering global shortcuts.
  static bool available();

  explicit PortalHotKeyService(QObject* parent = nullptr);
  ~PortalHotKeyService() override;

  quint16 registerHotKey(const KeyCombo& combo) override;
  void unregisterAll() override;
  bool systemWide() const override { return true; }

  // The session the shortcuts are bound in (empty until the portal created it).
  QString sessionHandle() const { return session_; }

 private slots:
  void onSessionCreated(uint response, const QVariantMap& results);
  void onBound(uint response, const QVariantMap& results);
  // Activated (o session_handle, s shortcut_id, t timestamp, a{sv} options), read from the
  // message as a whole (a slot with the four typed parameters was not connected).
  void onActivated(const QDBusMessage& signal);

 private:
  struct Registration {
    quint16 identifier;
    KeyCombo combo;
  };
  void scheduleBind();
  void createSession();
  void bindShortcuts();
  // Calls a portal method whose answer comes as a Response signal on a request object: the
  // signal is connected first, at the path the portal will use, so no answer is missed.
  void callWithRequest(QDBusMessage call, const QString& token, const char* slot);
  void dropRequest();
  void closeSession();

  std::vector<Registration> registered_;
  quint16 lastIdentifier_ = 0;
  int round_ = 0;         // bumped by unregisterAll
  int createdRound_ = 0;  // the round a session was asked for
  bool bindScheduled_ = false;
  bool creating_ = false;
  QString session_;
  QString requestPath_;
  int tokens_ = 0;
};

}  // namespace kv::input
