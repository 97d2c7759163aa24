/*
 * Grabs hot keys on the X server's root window through Qt's xcb connection, and turns matching key
 * presses into queued hot-key deliveries. registerHotKey resolves a combination to its keysym and
 * then to the keyboard's keycodes. It grabs each keycode under every Caps Lock and Num Lock
 * combination, and records one registration per keycode under a shared identifier. readKeyboard
 * caches the key symbols and the modifier bits of Num Lock and Alt until unregisterAll frees them
 * along with the grabs, so each round reads the keyboard anew. The native event filter matches
 * root-window presses against the registrations, ignoring lock bits.
 */
#include "input/system/X11HotKeyService.h"

#include "input/X11KeySyms.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kv::input {

Q_LOGGING_CATEGORY(lcHotKeys, "kv.input.hotkeys", QtWarningMsg)

namespace {

// Keysyms looked up in the modifier mapping to learn which modifier bits Num Lock and Alt occupy
// on this keyboard.
constexpr xcb_keysym_t kNumLockSym = 0xff7f;
constexpr xcb_keysym_t kAltLeftSym = 0xffe9;
constexpr xcb_keysym_t kAltRightSym = 0xffea;

// The keycodes of a keysym (a list the caller frees); empty when the keyboard has none.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
  std::vector<xcb_keycode_t> codes;
  xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, keysym);
  // The list ends at XCB_NO_SYMBOL; a null list yields no keycodes.
  for (xcb_keycode_t* code = list; code && *code != XCB_NO_SYMBOL; ++code) codes.push_back(*code);
  std::free(list);
  return codes;
}

}  // namespace

std::unique_ptr<X11HotKeyService> X11HotKeyService::create() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Only the xcb platform offers the connection; on any other platform the result is null.
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || xcb_connection_has_error(connection)) return nullptr;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return nullptr;
  return std::unique_ptr<X11HotKeyService>(new X11HotKeyService(connection, screen->root));
}

X11HotKeyService::X11HotKeyService(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyService::~X11HotKeyService() {
  // Qt's connection goes with the application.
  if (!QCoreApplication::instance()) return;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  unregisterAll();
}

bool X11HotKeyService::readKeyboard() {
  if (symbols_) return true;
  symbols_ = xcb_key_symbols_alloc(connection_);
  if (!symbols_) return false;
  numLock_ = 0;
  alt_ = XCB_MOD_MASK_1;  // where the mapping names no Alt key
  xcb_get_modifier_mapping_reply_t* mapping =
      xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
  // Without a mapping reply, Num Lock is treated as absent and Alt stays on Mod1.
  if (!mapping) return true;
  const std::vector<xcb_keycode_t> numLock = keycodesOf(symbols_, kNumLockSym);
  std::vector<xcb_keycode_t> alt = keycodesOf(symbols_, kAltLeftSym);
  for (xcb_keycode_t code : keycodesOf(symbols_, kAltRightSym)) alt.push_back(code);
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
  const int perModifier = mapping->keycodes_per_modifier;
  bool altFound = false;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < perModifier; ++k) {
      // The reply lists keycodes_per_modifier codes for each of the eight modifiers in bit order.
      // A Num Lock code in row 4 sets numLock_ to 1 << 4, which is 0x10.
      const xcb_keycode_t code = codes[modifier * perModifier + k];
      if (code == XCB_NO_SYMBOL) continue;
      if (std::find(numLock.begin(), numLock.end(), code) != numLock.end())
        numLock_ |= std::uint16_t(1u << modifier);
      // The first row holding an Alt key wins; later rows do not move alt_.
      if (!altFound && std::find(alt.begin(), alt.end(), code) != alt.end()) {
        alt_ = std::uint16_t(1u << modifier);
        altFound = true;
      }
    }
  }
  std::free(mapping);
  return true;
}

std::uint16_t X11HotKeyService::modifierMask(Qt::KeyboardModifiers modifiers) const {
  std::uint16_t mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier) mask |= alt_;
  return mask;
}

quint16 X11HotKeyService::registerHotKey(const KeyCombo& combo) {
  const xcb_keysym_t keysym = x11KeySym(combo);
  if (!keysym || !readKeyboard()) return 0;
  const std::uint16_t modifiers = modifierMask(combo.modifiers);
  const std::vector<xcb_keycode_t> keycodes = keycodesOf(symbols_, keysym);
  if (keycodes.empty()) return 0;  // this keyboard has no such key
  // A combination already grabbed here with the same modifiers on any of the same keycodes is
  // refused without another request to the server.
  for (const Registration& r : registered_)
    if (r.modifiers == modifiers &&
        std::find(keycodes.begin(), keycodes.end(), r.keycode) != keycodes.end())
      return 0;  // registered here already
  if (registered_.size() >= 0xFFFF) return 0;

  // Num Lock and Caps Lock count as modifiers to the server: the key is grabbed in each of
  // their four combinations. The requests go out together and are checked after one round trip.
  std::array<std::uint16_t, 4> locks{0, XCB_MOD_MASK_LOCK, numLock_,
                                     std::uint16_t(numLock_ | XCB_MOD_MASK_LOCK)};
  // Without a Num Lock bit, the last two entries would repeat the first two, so only the plain and
  // Caps Lock variants are grabbed. Ctrl+F1 on one keycode with Num Lock known thus sends four
  // grabs.
  const std::size_t lockCount = numLock_ ? 4 : 2;
  struct Pending {
    Grab grab;
    bool plain;
    xcb_void_cookie_t cookie;
  };
  std::vector<Pending> pending;
  for (xcb_keycode_t code : keycodes)
    for (std::size_t i = 0; i < lockCount; ++i) {
      const Grab grab{code, std::uint16_t(modifiers | locks[i])};
      // Entry 0, with no lock bit, marks the plain grab that registration depends on.
      pending.push_back({grab, i == 0,
                         xcb_grab_key_checked(connection_, 0, root_, grab.modifiers, code,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
    }
  std::vector<Grab> taken;
  bool plainTaken = false;
  for (Pending& p : pending) {
    // Each check waits until the server has answered its request, so once this loop ends the
    // outcome of every grab is known.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, p.cookie)) {
      // BadAccess: another client grabbed this combination first.
      qCDebug(lcHotKeys, "key %u with modifiers %#x refused (error %u)", p.grab.keycode,
              p.grab.modifiers, error->error_code);
      std::free(error);
      continue;
    }
    taken.push_back(p.grab);
    plainTaken = plainTaken || p.plain;
  }
  // Without a plain grab the key would not fire while the locks are off, so any lock-variant grabs
  // are released and 0 is returned.
  if (!plainTaken) {
    for (const Grab& g : taken) xcb_ungrab_key(connection_, g.keycode, root_, g.modifiers);
    xcb_flush(connection_);
    return 0;
  }
  do {
    ++lastIdentifier_;
  } while (lastIdentifier_ == 0 ||
           std::any_of(registered_.begin(), registered_.end(),
                       [this](const Registration& r) { return r.identifier == lastIdentifier_; }));
  // All taken grabs, lock variants included, are kept so that unregisterAll can release them.
  for (const Grab& g : taken) grabs_.push_back(g);
  for (xcb_keycode_t code : keycodes)
    registered_.push_back({code, modifiers, lastIdentifier_, combo});
  return lastIdentifier_;
}

void X11HotKeyService::unregisterAll() {
  for (const Grab& g : grabs_) xcb_ungrab_key(connection_, g.keycode, root_, g.modifiers);
  const bool hadGrabs = !grabs_.empty();
  grabs_.clear();
  registered_.clear();
  // Freeing the cached symbols makes the next registration read the keyboard mapping again.
  if (symbols_) {
    xcb_key_symbols_free(symbols_);
    symbols_ = nullptr;
  }
  if (!hadGrabs) return;
  // One round trip: once this returns the server has let the keys go, so another program can
  // take them at once.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool X11HotKeyService::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t" || registered_.empty()) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client; masking it off treats such a key press like
  // one from the server.
  if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (key->event != root_) return false;
  // Only the Shift, Control and Alt bits are kept, so a press made with Caps Lock or Num Lock on
  // still matches the lock-free registration.
  const std::uint16_t held = key->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | alt_);
  const auto it = std::find_if(registered_.begin(), registered_.end(), [&](const Registration& r) {
    return r.keycode == key->detail && r.modifiers == held;
  });
  if (it == registered_.end()) return false;
  HotKeyPress press{it->identifier, it->combo, QGuiApplication::focusWindow() != nullptr};
  // From the event queue: an action may open a modal dialog, which must not run its event loop
  // inside Qt's handling of this event.
  QMetaObject::invokeMethod(
      &queue_, [this, press] { deliver(press); }, Qt::QueuedConnection);
  // Returning true consumes the press, so Qt does not handle it further.
  return true;
}

}  // namespace kv::input
