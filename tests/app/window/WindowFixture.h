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

}  // namespace kv::app::test
