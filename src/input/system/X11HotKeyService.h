#pragma once
// System-wide hot keys on X11: each combination is grabbed on the root window through Qt's own
// xcb connection, also with Num Lock and Caps Lock on, so it acts whatever window has the focus
// and whatever the lock keys say. A grab another client holds comes back as BadAccess: that
// combination gets identifier 0. Presses arrive through Qt's native event filter and are
// handed on from the event queue, never from inside Qt's event handling.
//
// The grabs are made without owner events: a grabbed key goes to the grab even while one of the
// player's own windows has the focus, so an action runs once, through this path only.

#include "input/HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace kv::input {

class X11HotKeyService : public HotKeyService, private QAbstractNativeEventFilter {
 public:
  // The service over Qt's X11 connection; nullptr unless Qt runs on X11 with one.
  static std::unique_ptr<X11HotKeyService> create();
  ~X11HotKeyService() override;

  quint16 registerHotKey(const KeyCombo& combo) override;
  void unregisterAll() override;
  bool systemWide() const override { return true; }

 private:
  X11HotKeyService(xcb_connection_t* connection, std::uint32_t root);
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  // The keyboard mapping and the modifier bits of Num Lock and Alt, read anew for every
  // registration round (the layout may have changed in between).
  bool readKeyboard();
  std::uint16_t modifierMask(Qt::KeyboardModifiers modifiers) const;

  struct Grab {
    std::uint8_t keycode;
    std::uint16_t modifiers;  // with the lock bits the grab was made with
  };
  struct Registration {
    std::uint8_t keycode;
    std::uint16_t modifiers;  // without lock bits
    quint16 identifier;
    KeyCombo combo;
  };

  xcb_connection_t* connection_;
  std::uint32_t root_;
  _XCBKeySymbols* symbols_ = nullptr;
  std::uint16_t numLock_ = 0;
  std::uint16_t alt_ = 0;
  std::vector<Grab> grabs_;
  std::vector<Registration> registered_;
  quint16 lastIdentifier_ = 0;
  QObject queue_;  // presses are handed on through its events; gone with the service
};

}  // namespace kv::input
