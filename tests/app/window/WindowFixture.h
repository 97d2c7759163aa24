#pragma once
// The player's windows built the way the program builds them (offscreen), for the window tests:
// the core, the main window and the control panel, torn down in that order's reverse.
#include "support/GuiTest.h"

#include "app/menus/MenuSet.h"
#include "app/window/ControlPanel.h"
#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <memory>

namespace kv::app::test {

// Real playback starts: the windows' waits are longer than the shared default.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000) {
  return kv::test::waitFor(condition, timeoutMs);
}

class WindowsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kv::test::guiApp();
    qputenv("KORVANEDVD_AUDIO_SINK", "fakesink");
    qputenv("KORVANEDVD_NO_MESSAGE_BOXES", "1");
  }

  // Builds the windows the way the program does; `arguments` is the command line.
  void start(const QStringList& arguments = {}) {
    form2.reset();  // windows before the core they hold
    form1.reset();
    core = std::make_unique<core::PlayerCore>();
    form1 = std::make_unique<MainWindow>(*core);
    form1->prepare();
    form2 = std::make_unique<ControlPanel>();
    form1->start(*form2, arguments);
    form1->show();
    form2->show();
  }

  void TearDown() override {
    if (form1) form1->shutDown();
    form2.reset();
    form1.reset();
    core.reset();
    qunsetenv("KORVANEDVD_DRIVES");
    qunsetenv("KORVANEDVD_SINK_SYNC");
  }

  QAction* item(const char* name) { return form1->menus().action(QString::fromLatin1(name)); }

  std::unique_ptr<core::PlayerCore> core;
  std::unique_ptr<MainWindow> form1;
  std::unique_ptr<ControlPanel> form2;
};

#ifdef KV_DVD_MEDIA_DIR
// The windows playing DVD folders (the dvd tests' generated discs), with the user's ways in:
// keys to the main window, the run-time menu items, where the navigation is.
class DvdWindowsFixture : public WindowsFixture {
 protected:
  // The windows playing a DVD folder from its start.
  void startDisc(const QString& ifo, bool waitForPicture = true) {
    start({ifo});
    form1->resize(800, 600);
    if (waitForPicture)
      ASSERT_TRUE(waitFor([this] { return core->graph().frames().last() != nullptr; }))
          << form1->shownMessages().join('|').toStdString();
  }
  // discA, on its title menu.
  void startDiscA() {
    startDisc(QStringLiteral(KV_DVD_MEDIA_DIR "/discA/VIDEO_TS/VIDEO_TS.IFO"));
    ASSERT_TRUE(waitFor([this] { return inDomain("menu"); }));
  }

  bool inDomain(const char* name) const {
    const kv::dvd::Domain d = core->dvd().trail().domain;
    const char* now =
        d == kv::dvd::Domain::Title  ? "title"
        : d == kv::dvd::Domain::Stop ? "stop"
        : (d == kv::dvd::Domain::VideoManagerMenu || d == kv::dvd::Domain::VideoTitleSetMenu)
            ? "menu"
            : "";
    return qstrcmp(now, name) == 0;
  }
  bool playingTitle(int title) {
    return waitFor([this, title] {
      return core->state().title == title && core->state().chapter >= 1 && inDomain("title");
    });
  }

  void key(int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(form1.get(), &press);
  }
  // The run-time items of a menu (after its fixed ones).
  QStringList runTimeCaptions(const char* menu) {
    QStringList captions;
    for (QAction* a : form1->menus().menu(QString::fromLatin1(menu))->actions())
      if (a->property("kvRunTimeItem").toBool()) captions << a->text();
    return captions;
  }
  QAction* runTimeItem(const char* menu, int index) {
    int i = 0;
    for (QAction* a : form1->menus().menu(QString::fromLatin1(menu))->actions())
      if (a->property("kvRunTimeItem").toBool() && i++ == index) return a;
    return nullptr;
  }
};
#endif  // KV_DVD_MEDIA_DIR

}  // namespace kv::app::test
