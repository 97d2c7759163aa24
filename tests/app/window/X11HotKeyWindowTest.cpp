// System-wide hot keys on a real X server (run under xvfb-run with Qt on xcb; skipped
// offscreen): keys typed with xdotool reach the player while a window of another X client has
// the focus, with Num Lock or Caps Lock on, and once only while the player's own window has it;
// a key another client grabbed first is named in the keyboard page's note while the others
// work; suspended keys are free for other clients.
#include "WindowFixture.h"

#include "input/HotKeys.h"
#include "input/ListNames.h"
#include "media/widgets/DialogHost.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace kv::app {
namespace {

namespace keys = kv::settings::keys;
using test::waitFor;

constexpr xcb_keysym_t kLetterO = 0x6f;
constexpr xcb_keysym_t kLeft = 0xff51;

// Another X client: its own connection, a window of its own and its own grabs.
class OtherClient {
 public:
  OtherClient() : c_(xcb_connect(nullptr, nullptr)) {
    if (!connected()) return;  // no X server: the tests skip
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    symbols_ = xcb_key_symbols_alloc(c_);
  }
  ~OtherClient() {
    if (symbols_) xcb_key_symbols_free(symbols_);
    xcb_disconnect(c_);
  }
  bool connected() const { return !xcb_connection_has_error(c_); }

  // A mapped window of this client holding the keyboard focus.
  void takeFocus() {
    if (!window_) {
      window_ = xcb_generate_id(c_);
      const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 200, 100, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_EVENT_MASK,
                        &events);
      xcb_map_window(c_, window_);
    }
    focus(window_);
  }
  void focus(xcb_window_t window) {
    sync();
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
  }
  xcb_window_t focused() {
    xcb_get_input_focus_reply_t* r =
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t w = r ? r->focus : 0;
    std::free(r);
    return w;
  }
  // Grabs the key on the root window; false when a client holds it already (BadAccess).
  bool grab(xcb_keysym_t keysym, uint16_t modifiers) {
    const xcb_keycode_t code = keycode(keysym);
    xcb_generic_error_t* e =
        xcb_request_check(c_, xcb_grab_key_checked(c_, 0, screen_->root, modifiers, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(e);
    return e == nullptr;
  }
  void ungrab(xcb_keysym_t keysym, uint16_t modifiers) {
    xcb_ungrab_key(c_, keycode(keysym), screen_->root, modifiers);
    sync();
  }

 private:
  xcb_keycode_t keycode(xcb_keysym_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
  }
  void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_screen_t* screen_ = nullptr;
  xcb_key_symbols_t* symbols_ = nullptr;
  xcb_window_t window_ = 0;
};

// Keys typed on the X server, as a user types them.
void type(const char* keySequence) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QString::fromLatin1(keySequence)}),
            0);
}

class X11HotKeys : public test::WindowsFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "needs Qt on an X server (xvfb-run, QT_QPA_PLATFORM=xcb)";
    other = std::make_unique<OtherClient>();
    ASSERT_TRUE(other->connected());
    settings::mainSettings().eraseSection(QStringLiteral("StartSet"));
  }
  void start() {
    WindowsFixture::start();
    QObject::connect(&core->commands(), &input::CommandRegistry::commandRun,
                     [this](const QString& id) { ran << id; });
  }
  // Runs of a command after the keys were typed: waits for the first, then a little longer for
  // any second one.
  int runsAfter(const char* keys, const QString& command) {
    const int before = int(ran.count(command));
    type(keys);
    waitFor([&] { return ran.count(command) > before; }, 3000);
    waitFor([] { return false; }, 300);
    return int(ran.count(command)) - before;
  }

  std::unique_ptr<OtherClient> other;
  QStringList ran;
};

TEST_F(X11HotKeys, AGrabbedKeyActsWhereverTheFocusIsAndOnlyOnce) {
  start();
  ASSERT_TRUE(core->hotKeys().service().systemWide());
  const QString osd = QStringLiteral("toggle-osd");  // Ctrl+O, always available

  other->takeFocus();
  EXPECT_EQ(runsAfter("ctrl+o", osd), 1);
  EXPECT_FALSE(core->osdChecked());
  type("Num_Lock");
  EXPECT_EQ(runsAfter("ctrl+o", osd), 1);
  type("Caps_Lock");
  EXPECT_EQ(runsAfter("ctrl+o", osd), 1);  // both locks on
  type("Num_Lock");
  EXPECT_EQ(runsAfter("ctrl+o", osd), 1);  // Caps Lock alone
  type("Caps_Lock");

  // The player's own window in front: the grab takes the key, the window never sees it.
  form1->activateWindow();
  other->focus(xcb_window_t(form1->winId()));
  ASSERT_EQ(other->focused(), xcb_window_t(form1->winId()));
  EXPECT_EQ(runsAfter("ctrl+o", osd), 1);
  EXPECT_FALSE(core->osdChecked());  // five toggles
}

TEST_F(X11HotKeys, AKeyAnotherClientHoldsIsNamedAndTheOthersWork) {
  ASSERT_TRUE(other->grab(kLeft, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));  // action 73's key
  start();
  input::HotKeys& hotKeys = core->hotKeys();
  EXPECT_EQ(hotKeys.refusedActions(), QList<int>{73});
  EXPECT_EQ(hotKeys.identifier(73), 0);
  EXPECT_NE(hotKeys.identifier(74), 0);
  const QString note = hotKeys.serviceNote();
  EXPECT_TRUE(note.startsWith(QStringLiteral(u"以下按键已被其他程序占用"))) << note.toStdString();
  const QString listName = core->language().pack().line(136);  // action 73, "move left"
  EXPECT_TRUE(note.endsWith(listName + QStringLiteral(": Ctrl+Alt+Left"))) << note.toStdString();

  other->takeFocus();
  EXPECT_EQ(runsAfter("ctrl+o", QStringLiteral("toggle-osd")), 1);
  EXPECT_EQ(runsAfter("ctrl+alt+Right", QStringLiteral("shift-picture-right")), 1);
  EXPECT_EQ(runsAfter("ctrl+alt+Left", QStringLiteral("shift-picture-left")), 0);  // the other's

  // Let go by the other client, the key is the player's at the next apply.
  other->ungrab(kLeft, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
  int notes = 0;
  QObject::connect(&hotKeys, &input::HotKeys::notesChanged, [&notes] { ++notes; });
  hotKeys.applyKeys();
  EXPECT_TRUE(hotKeys.refusedActions().isEmpty());
  EXPECT_TRUE(hotKeys.serviceNote().isEmpty());
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(runsAfter("ctrl+alt+Left", QStringLiteral("shift-picture-left")), 1);
}

TEST_F(X11HotKeys, SuspendedKeysAreFreeForOtherPrograms) {
  start();
  const uint16_t ctrl = XCB_MOD_MASK_CONTROL;
  EXPECT_FALSE(other->grab(kLetterO, ctrl));  // the player's

  form1->minimizeToTray();
  ASSERT_TRUE(other->grab(kLetterO, ctrl));
  other->ungrab(kLetterO, ctrl);
  form1->restoreFromTray();
  EXPECT_FALSE(other->grab(kLetterO, ctrl));

  // While the dialog host is up.
  bool freeMeanwhile = false;
  QTimer::singleShot(100, form1.get(), [&] {
    freeMeanwhile = other->grab(kLetterO, ctrl);
    if (freeMeanwhile) other->ungrab(kLetterO, ctrl);
    form1->dialogHost().reject();
  });
  form1->features().showDialogPage(open::DialogMode::Aspect);
  EXPECT_TRUE(freeMeanwhile);
  EXPECT_FALSE(other->grab(kLetterO, ctrl));

  // Keys off: an apply with "UseShortCut" false lets every key go.
  settings::write(keys::start_set::UseShortCut, false);
  core->hotKeys().applyKeys();
  EXPECT_TRUE(other->grab(kLetterO, ctrl));
  other->ungrab(kLetterO, ctrl);
  settings::write(keys::start_set::UseShortCut, true);
}

}  // namespace
}  // namespace kv::app
