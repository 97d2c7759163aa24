// The hot keys in the player's windows: every action's key, pressed the way the hot-key service
// reports it, reaches its command through the registry (over a playing file and the generated
// discA); the keys step aside while a key-capturing dialog is up or the player is in the
// notification area, and come back only when nothing holds them any more.
#include "MediaFixtures.h"
#include "WindowFixture.h"

#include "input/ActionTable.h"
#include "input/HotKeys.h"
#include "media/widgets/DialogHost.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <map>
#include <set>

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;

using test::waitFor;

// Where the help page would have opened (the desktop's browser is no part of a test).
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// Actions whose feature this build does not have: their menu item runs no command yet.
const std::set<int> kNotBuilt{};

// Actions whose menu items neither the file nor discA enable: the chapter, subtitle, audio and
// angle menus (discA's title 1 offers none of them) and the next angle (one angle).
const std::set<int> kClosedOnTheseSources{50, 51, 52, 53, 59};

QString fromView(std::string_view v) { return QString::fromLatin1(v.data(), qsizetype(v.size())); }

#ifdef KV_DVD_MEDIA_DIR
class HotKeyActions : public test::DvdWindowsFixture {
 protected:
  void SetUp() override {
    settings::write(keys::player::AutoState, 2);  // no resume question in between
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &help, "open");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    closer.stop();
    DvdWindowsFixture::TearDown();
  }

  // Dialogs an action opens (go to time, the open pages, the folder browser, the About window)
  // are closed as a user who changed their mind would.
  void closeDialogsAsTheyOpen() {
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    closer.start(30);
  }

  bool available(const input::ActionDef& action) const {
    for (std::string_view item : action.availableWhen)
      if (!item.empty() && !core->commands().isAvailable(fromView(item))) return false;
    return true;
  }

  // Presses the action's hot key; the commands that ran.
  QStringList press(int number) {
    QStringList ran;
    const auto c = QObject::connect(&core->commands(), &input::CommandRegistry::commandRun,
                                    [&ran](const QString& id) { ran << id; });
    core->hotKeys().onHotKeyPressed(0, core->hotKeys().identifier(number));
    QObject::disconnect(c);
    return ran;
  }

  // Presses each action of `numbers`: an available one must run its command, an unavailable
  // one nothing. `steady` brings the source back to where the next action finds it.
  void pressAll(const std::vector<int>& numbers, const std::function<void()>& steady) {
    for (int number : numbers) {
      if (kNotBuilt.count(number)) continue;
      steady();
      const input::ActionDef& action = *input::findAction(number);
      const QString expected = core->commands().control(fromView(action.effect.command)).command;
      const bool open = available(action);
      const QStringList ran = press(number);
      if (!open) {
        EXPECT_TRUE(ran.isEmpty()) << "action " << number << " ran while unavailable";
        continue;
      }
      // A command may run another first (the capture shows its page): its own comes last.
      EXPECT_EQ(ran.value(ran.size() - 1), expected) << "action " << number;
      if (!ran.isEmpty()) reached.insert(number);
    }
  }

  void playingAgain() {
    if (core->state().playState == PlayState::Paused ||
        core->state().playState == PlayState::FastForward ||
        core->state().playState == PlayState::FastBackward)
      core->commands().run(QStringLiteral("Play1"));
    ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }, 8000));
  }

  UrlCatcher help;
  QTimer closer;
  std::set<int> reached;
};

TEST_F(HotKeyActions, EveryActionReachesItsCommandThroughTheRegistry) {
  closeDialogsAsTheyOpen();
  const QString file = playback::test::mediaFixture(QStringLiteral("long.mp4"));
  start({file});
  form1->resize(800, 600);
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }));
  // Every action whose feature exists is wired; the list above names the others.
  for (const input::ActionDef& action : input::actionTable()) {
    const bool wired = core->commands().isWired(fromView(action.effect.command));
    EXPECT_EQ(wired, !kNotBuilt.count(action.number)) << "action " << action.number;
  }

  // Over a playing file: every action but the stop and the exit, which come last.
  std::vector<int> all;
  for (int n = 1; n <= input::kActionCount; ++n)
    if (n != 2 && n != 89) all.push_back(n);
  const auto onFile = [this] {
    if (form1->isFullScreen()) form1->toggleFullScreen();
    if (core->state().playState == PlayState::Stopped)
      core->commands().run(QStringLiteral("Play1"));  // the file again
    playingAgain();
    if (core->state().position >= core->state().duration - 4) core->transport().seekTo(1);
  };
  pressAll(all, onFile);
  // Again for those an earlier action opens (A-B repeat once A and B are set).
  std::vector<int> again{38, 39};
  for (int n : all)
    if (!reached.count(n)) again.push_back(n);
  pressAll(again, onFile);
  if (core->audio().muted()) core->commands().run(QStringLiteral("Mute1"));  // as it was

  // On the disc's main title: what a file does not offer (fast winding, the DVD menus, the
  // streams, chapters and bookmarks).
  std::vector<int> rest;
  for (int n : all)
    if (!reached.count(n)) rest.push_back(n);
  // The file's windows and core go first: a core writes and closes the stores as it ends.
  form1->shutDown();
  form2.reset();
  form1.reset();
  core.reset();
  startDiscA();
  key(Qt::Key_Return);  // title 1, the main title
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(waitFor([this] { return core->state().inMainTitle; }));
  const auto onTitle = [this] {
    if (form1->isFullScreen()) form1->toggleFullScreen();
    if (core->state().playState == PlayState::Stopped)
      core->commands().run(QStringLiteral("Play1"));  // the disc again
    playingAgain();
    const auto onMainTitle = [this] {
      const PlayerState& s = core->state();
      return s.title == 1 && s.inMainTitle && s.playState == PlayState::Playing && s.position < 5 &&
             inDomain("title");
    };
    if (onMainTitle()) return;
    core->commands().run(QStringLiteral("ChapterPart"), 1001);  // title 1 from its start
    ASSERT_TRUE(waitFor(onMainTitle));
  };
  pressAll(rest, onTitle);
  if (core->audio().muted()) core->commands().run(QStringLiteral("Mute1"));
  pressAll({2}, onTitle);  // stop
  EXPECT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }));
  bool closed = false;
  QObject::connect(form1.get(), &MainWindow::closed, [&closed] { closed = true; });
  pressAll({89}, [] {});  // exit: always available
  EXPECT_TRUE(closed);

  // Every action ran its command over the file or the disc, but those whose menu items these
  // sources leave disabled.
  std::set<int> unreached;
  for (const input::ActionDef& action : input::actionTable())
    if (!kNotBuilt.count(action.number) && !reached.count(action.number))
      unreached.insert(action.number);
  EXPECT_EQ(unreached, kClosedOnTheseSources);
}
#endif  // KV_DVD_MEDIA_DIR

class HotKeyStates : public test::WindowsFixture {};

// Minimised to the notification area, a dialog shown and closed meanwhile (the resume question
// can come up by itself) leaves the keys free; restoring takes them back.
TEST_F(HotKeyStates, TheTrayAndTheDialogHostHoldTheKeysTogether) {
  start();
  input::HotKeys& keys = core->hotKeys();
  ASSERT_EQ(keys.state(), input::HotKeyState::Applied);
  const quint16 exitKey = keys.identifier(89);
  ASSERT_NE(exitKey, 0);

  QTimer::singleShot(100, form1.get(), [this, &keys] {
    EXPECT_EQ(keys.state(), input::HotKeyState::Suspended);  // while the host is up
    EXPECT_EQ(keys.identifier(89), 0);
    form1->dialogHost().reject();
  });
  form1->features().showDialogPage(open::DialogMode::Aspect);
  EXPECT_EQ(keys.state(), input::HotKeyState::Applied);

  form1->minimizeToTray();
  EXPECT_EQ(keys.state(), input::HotKeyState::Suspended);
  QTimer::singleShot(100, form1.get(), [this] { form1->dialogHost().reject(); });
  form1->features().showDialogPage(open::DialogMode::Aspect);
  EXPECT_EQ(keys.state(), input::HotKeyState::Suspended);  // still in the tray
  bool closed = false;
  QObject::connect(form1.get(), &MainWindow::closed, [&closed] { closed = true; });
  QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
  QApplication::sendEvent(form1.get(), &ctrlE);
  EXPECT_FALSE(closed);

  form1->restoreFromTray();
  EXPECT_EQ(keys.state(), input::HotKeyState::Applied);
  QApplication::sendEvent(form1.get(), &ctrlE);
  EXPECT_TRUE(closed);
}

// Without system-wide keys (here: offscreen) the keyboard page's note says how far they reach,
// in the interface's language.
TEST_F(HotKeyStates, WindowLocalKeysAreNamedAsSuchForTheKeyboardPage) {
  start();
  EXPECT_FALSE(core->hotKeys().service().systemWide());
  EXPECT_EQ(core->hotKeys().serviceNote(),
            QStringLiteral(u"热键仅在播放器窗口获得焦点时有效（此桌面不提供全局热键）。"));
}

}  // namespace
}  // namespace kv::app

#include "HotKeyWindowTest.moc"
