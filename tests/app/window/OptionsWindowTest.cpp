// The options dialog in the program's windows (offscreen), opened from its menu item: what OK
// writes reaches the settings file and the running player, Cancel leaves both (and the skin
// working folder after a preview) as they were, the parental password, a damaged options file,
// the DVD language lists and the key list.
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "app/menus/MenuSet.h"
#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"
#include "desktop/DesktopRegistration.h"
#include "lang/LanguagePack.h"
#include "options/widgets/KeyboardOptionsPage.h"
#include "options/widgets/OptionsDialog.h"
#include "options/widgets/ParentalPage.h"
#include "options/widgets/PasswordDialog.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"
#include "skin/AreaTables.h"
#include "skin/SkinCatalog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

namespace kv::app {
namespace {

namespace keys = kv::settings::keys;
using options::OptionsDialog;
using test::waitFor;

// The [Default Applications] of a mimeapps.list text; "" for a type it does not name.
struct MimeAppsListView {
  explicit MimeAppsListView(const QByteArray& text)
      : list(desktop::MimeAppsList::parse(QString::fromUtf8(text))) {}
  std::string value(const char* type) const {
    return list.value(QString::fromLatin1(desktop::kDefaultApplications), QString::fromLatin1(type))
        .value_or(QString())
        .toStdString();
  }
  desktop::MimeAppsList list;
};

class OptionsWindows : public test::WindowsFixture {
 protected:
  void SetUp() override { freshSettings(); }
  void TearDown() override {
    WindowsFixture::TearDown();
    freshSettings();
    if (!savedRoot_.isEmpty()) platform::setInstallRoot(savedRoot_);
  }
  // Every test starts from a player that never ran, and leaves none of its choices behind.
  static void freshSettings() {
    settings::closeAllStores();
    QFile::remove(settings::mainSettings().filePath());
    QFile::remove(settings::shortcutStore().filePath());
    QFile::remove(platform::userDataFolder() + QStringLiteral("/AssociationsType.ini"));
    QFile::remove(desktop::mimeAppsPath());
    QFile::remove(desktop::previousDefaultsPath());
  }
  // The main settings file as it is on disk after the store writes it.
  static QByteArray settingsFile() {
    settings::mainSettings().close();
    return kv::test::readFile(settings::mainSettings().filePath());
  }
  // The file once the start-up's own writes are done: the audio output stores the system
  // mixer's volume whenever the mixer first answers.
  static QByteArray settledSettingsFile() {
    QByteArray last = settingsFile();
    for (int quiet = 0, rounds = 0; quiet < 5 && rounds < 50; ++rounds) {
      waitFor([] { return false; }, 100);
      const QByteArray now = settingsFile();
      quiet = now == last ? quiet + 1 : 0;
      last = now;
    }
    return last;
  }

  // Opens the dialog from its menu item and runs `steps` while it is shown; whatever the steps
  // leave open is cancelled. False when the dialog never showed.
  bool withOptions(const std::function<void(OptionsDialog&)>& steps,
                   const std::function<void()>& open = {}) {
    bool ran = false;
    QTimer::singleShot(150, form1.get(), [&] {
      auto* dialog = form1->findChild<OptionsDialog*>(QStringLiteral("TForm9"));
      if (dialog && dialog->isVisible()) {
        ran = true;
        steps(*dialog);
      }
      if (dialog && dialog->isVisible()) dialog->reject();
    });
    if (open)
      open();
    else
      item("Configure1")->trigger();
    return ran;
  }
  template <typename Widget>
  static Widget* child(OptionsDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void click(OptionsDialog& dialog, const char* name) {
    if (auto* button = child<QAbstractButton>(dialog, name)) button->click();
  }
  static void keyInto(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
  }

  QString savedRoot_;
};

// Besides its menu item, the dialog opens from its hot key (Ctrl+C) and from the control panel's
// "Configure" area.
TEST_F(OptionsWindows, OpensFromItsKeyAndFromTheControlPanel) {
  start();
  const auto shows = [](OptionsDialog& dialog) { EXPECT_EQ(dialog.objectName(), "TForm9"); };
  EXPECT_TRUE(withOptions(shows, [this] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(form1.get(), &press);
  }));
  EXPECT_TRUE(withOptions(shows, [this] {
    skin::AreaCommand c;
    const auto match =
        skin::findArea(skin::SkinWindowKind::ControlPanel, QStringLiteral("Configure"));
    ASSERT_TRUE(match);
    c.def = match->def;
    c.name = QStringLiteral("Configure");
    form1->runAreaCommand(c, skin::SkinWindowKind::ControlPanel);
  }));
}

// Jump steps, the subtitle alignment and the language chosen on their pages: OK writes them and
// the player uses them at once (the jump commands' captions and steps, the subtitle style, every
// window's texts).
TEST_F(OptionsWindows, OkWritesTheOptionsAndThePlayerAppliesThem) {
  start();
  EXPECT_EQ(item("Forward_5")->data().toInt(), 5);
  EXPECT_TRUE(item("SubArrange_2")->isChecked());  // "Align" 1, centred
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), core->language().pack().line(165));
    click(dialog, "PageButton1");
    EXPECT_EQ(dialog.currentPage(), 1);
    EXPECT_TRUE(child<QPushButton>(dialog, "PageButton1")->isChecked());
    EXPECT_FALSE(child<QPushButton>(dialog, "PageButton0")->isChecked());
    child<QSpinBox>(dialog, "Left/Right")->setValue(12);
    child<QSpinBox>(dialog, "Shift+Left/Right")->setValue(0);
    click(dialog, "PageButton4");
    child<QComboBox>(dialog, "Align")->setCurrentIndex(0);
    click(dialog, "PageButton5");
    child<QComboBox>(dialog, "LanguageID")->setCurrentIndex(1);
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(shown);
  EXPECT_NE(core->hotKeys().identifier(1), 0) << "the keys are applied again";
  // The running player.
  EXPECT_EQ(core->language().loadedId(), 1);
  EXPECT_EQ(settings::read(keys::appearance::LanguageIDDB), 1);
  const lang::LanguagePack& pack = core->language().pack();
  EXPECT_TRUE(item("Play1")->text().startsWith(pack.line(4)));
  EXPECT_EQ(item("Forward_5")->data().toInt(), 12);
  EXPECT_EQ(item("Backward_5")->data().toInt(), -12);
  EXPECT_TRUE(item("Forward_5")->text().startsWith(QStringLiteral("12-") + pack.line(14)))
      << item("Forward_5")->text().toStdString();
  EXPECT_EQ(item("Forward_10S")->data().toInt(), 0);  // a step of 0 stays in place
  EXPECT_EQ(core->subtitles().style().align, subtitles::TextAlign::Left);
  EXPECT_TRUE(item("SubArrange_1")->isChecked());
  // The settings file.
  const QByteArray file = settingsFile();
  EXPECT_TRUE(file.contains("Left/Right@Simple@Integer@0=12\n")) << file.constData();
  EXPECT_TRUE(file.contains("Align@Simple@Integer@0=0\n"));
  EXPECT_TRUE(file.contains("LanguageID@Simple@Integer@0=1\n"));
}

// Another skin chosen and confirmed becomes the skin in force: stored, applied to the windows and
// ticked in the skin menus.
TEST_F(OptionsWindows, OkWithAnotherSkinMakesItTheSkinInForce) {
  start();
  const QString before = core->skins().skinInForce();
  QString chosen;
  ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton5");
    auto* skins = child<QComboBox>(dialog, "ComboBox12");
    ASSERT_GE(skins->count(), 2);
    skins->setCurrentIndex(skins->currentIndex() == 0 ? 1 : 0);
    chosen = skins->currentText();
    click(dialog, "OkButton");
  }));
  ASSERT_NE(chosen, before);
  EXPECT_EQ(core->skins().skinInForce(), chosen);
  EXPECT_EQ(settings::read(keys::appearance::SkinNameDB), chosen);
  int ticked = 0;
  for (QAction* skinItem : form1->menus().menu(QStringLiteral("Skins"))->actions())
    if (skinItem->isChecked()) {
      ++ticked;
      EXPECT_EQ(skinItem->text(), chosen);
    }
  EXPECT_EQ(ticked, 1);
}

// Cancel after changing every kind of control and previewing another skin: the settings, the
// shortcut file, the player and the skin working folder stay as they were.
TEST_F(OptionsWindows, CancelLeavesTheFilesThePlayerAndTheSkinFolderAsTheyWere) {
  start();
  const QByteArray before = settledSettingsFile();
  const QString preview = core->skins().workFile(QStringLiteral("preview.gif"));
  const QByteArray inForcePreview = kv::test::readFile(preview);
  ASSERT_FALSE(inForcePreview.isEmpty());
  const QString skinInForce = core->skins().skinInForce();
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    child<QSpinBox>(dialog, "Left/Right")->setValue(44);
    child<QCheckBox>(dialog, "UseWheel")->setChecked(false);
    child<QComboBox>(dialog, "Align")->setCurrentIndex(2);
    click(dialog, "Button1");  // restore all keys
    click(dialog, "PageButton5");
    auto* skins = child<QComboBox>(dialog, "ComboBox12");
    ASSERT_GE(skins->count(), 2);
    skins->setCurrentIndex(skins->currentIndex() == 0 ? 1 : 0);
    // The preview shows the chosen package's picture, unpacked over the skin in force.
    EXPECT_FALSE(child<QLabel>(dialog, "SkinPreview")->pixmap().isNull());
    EXPECT_NE(kv::test::readFile(preview), inForcePreview);
    click(dialog, "CloseButton");
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(kv::test::readFile(preview), inForcePreview);
  EXPECT_EQ(core->skins().skinInForce(), skinInForce);
  EXPECT_EQ(item("Forward_5")->data().toInt(), 5);
  EXPECT_EQ(core->subtitles().style().align, subtitles::TextAlign::Center);
  EXPECT_NE(core->hotKeys().identifier(1), 0);
  EXPECT_EQ(settingsFile(), before);
  EXPECT_FALSE(QFile::exists(settings::shortcutStore().filePath()));
}

// Setting a password locks the level buttons; a wrong password keeps them locked, the right one
// opens them; the settings file holds the password's digest, never the password.
TEST_F(OptionsWindows, ParentalPasswordLocksTheLevelsAndIsStoredAsADigest) {
  start();
  const QString password = QStringLiteral("Kids-Off 7");
  const auto radio = [](OptionsDialog& d, int n) {
    return d.findChild<QRadioButton*>(QStringLiteral("LevelRadio%1").arg(n));
  };
  bool asked = withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton6");
    ASSERT_TRUE(radio(dialog, 1)->isChecked());
    EXPECT_TRUE(radio(dialog, 4)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "PasswordEdit")->isEnabled());
    radio(dialog, 4)->click();
    EXPECT_EQ(child<QLabel>(dialog, "CurrentLevel")->text(), core->language().pack().line(408));
    bool dialogShown = false;
    QTimer::singleShot(150, &dialog, [&] {
      auto* ask = dialog.findChild<options::PasswordDialog*>(QStringLiteral("TForm10"));
      if (!ask || !ask->isVisible()) return;
      dialogShown = true;
      auto* first = ask->findChild<QLineEdit*>(QStringLiteral("FirstPassword"));
      auto* second = ask->findChild<QLineEdit*>(QStringLiteral("SecondPassword"));
      auto* ok = ask->findChild<QPushButton*>(QStringLiteral("PasswordOk"));
      EXPECT_EQ(first->echoMode(), QLineEdit::Password);
      EXPECT_EQ(first->maxLength(), 34);
      EXPECT_FALSE(second->isEnabled());
      EXPECT_FALSE(ok->isEnabled());
      first->setText(password);
      EXPECT_TRUE(second->isEnabled());
      second->setText(password.left(4));
      EXPECT_FALSE(ok->isEnabled());
      second->setText(password);
      EXPECT_TRUE(ok->isEnabled());
      ok->click();
    });
    click(dialog, "SetPassword");
    EXPECT_TRUE(dialogShown);
    // Locked now: the levels wait for the password.
    EXPECT_FALSE(radio(dialog, 4)->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "PasswordEdit")->isEnabled());
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(asked);
  const QString stored = settings::read(keys::parent::Pwd);
  EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
  EXPECT_EQ(settings::read(keys::parent::Level), 4);
  const QByteArray file = settingsFile();
  EXPECT_FALSE(file.contains(password.toUtf8())) << file.constData();

  asked = withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton6");
    auto& page = dialog.parentalPage();
    auto* field = child<QLineEdit>(dialog, "PasswordEdit");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(radio(dialog, 4)->isChecked());
    EXPECT_FALSE(page.unlocked());
    field->setText(QStringLiteral("kids-off 7"));
    waitFor([] { return false; }, 1200);  // the check has run by now
    EXPECT_FALSE(page.unlocked());
    field->setText(password);
    EXPECT_TRUE(waitFor([&] { return page.unlocked(); }, 10000));
    EXPECT_TRUE(radio(dialog, 2)->isEnabled());
    radio(dialog, 2)->click();
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(asked);
  EXPECT_EQ(settings::read(keys::parent::Level), 2);
  EXPECT_EQ(settings::read(keys::parent::Pwd), stored) << "no new password, the same digest";
}

// A password an earlier installation stored as typed still opens the page.
TEST_F(OptionsWindows, AnOlderPlainPasswordStillOpensThePage) {
  settings::write(keys::parent::Pwd, QStringLiteral("old"));
  start();
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton6");
    auto& page = dialog.parentalPage();
    EXPECT_FALSE(page.unlocked());
    child<QLineEdit>(dialog, "PasswordEdit")->setText(QStringLiteral("old"));
    EXPECT_TRUE(waitFor([&] { return page.unlocked(); }, 5000));
  });
  ASSERT_TRUE(shown);
}

// A damaged options file: the dialog shows the defaults of the entries it cannot use and names
// them; a drop-down value without an entry selects nothing, and OK writes -1 for it.
TEST_F(OptionsWindows, ADamagedOptionsFileShowsDefaultsAndNamesTheEntries) {
  settings::TypedStore& store = settings::mainSettings();
  store.writeString(QStringLiteral("StartSet"), QStringLiteral("AutoPlay"), QStringLiteral("x"));
  store.writeString(QStringLiteral("NormalSet"), QStringLiteral("Left/Right"), QStringLiteral("y"));
  store.writeInteger(QStringLiteral("Subtitle"), QStringLiteral("StartColor"), -3);
  store.writeInteger(QStringLiteral("Player"), QStringLiteral("AutoState"), 9);
  start();
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    auto* note = child<QLabel>(dialog, "ResetNote");
    EXPECT_TRUE(note->isVisible());
    for (const char* entry : {"StartSet/AutoPlay", "NormalSet/Left/Right", "Subtitle/StartColor"})
      EXPECT_TRUE(note->text().contains(QLatin1String(entry))) << note->text().toStdString();
    EXPECT_FALSE(note->text().contains(QLatin1String("AutoState")));
    EXPECT_TRUE(note->text().startsWith(core->language().pack().line(423)));
    EXPECT_EQ(child<QComboBox>(dialog, "AutoPlay")->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(dialog, "Left/Right")->value(), 5);
    EXPECT_EQ(child<QComboBox>(dialog, "AutoState")->currentIndex(), -1);
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(settings::read(keys::start_set::AutoPlay), 0);
  EXPECT_EQ(settings::read(keys::normal_set::LeftRight), 5);
  EXPECT_EQ(settings::read(keys::player::AutoState), -1);
  // Written with the right types, the entries read back: the next opening names nothing.
  ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
    EXPECT_FALSE(child<QLabel>(dialog, "ResetNote")->isVisible());
  }));
}

// The DVD language lists: the default entry, then the languages in identifier order, named in
// the interface's language; a stored identifier selects its entry, an unknown one the default.
// The drive list follows the find-and-play box.
TEST_F(OptionsWindows, PlaybackPageListsLanguagesInIdentifierOrderAndTheDrives) {
  settings::write(keys::player::AudioCLID, 1031);
  settings::write(keys::player::SubtitleCLID, 77);
  start();
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton2");
    auto* audio = child<QComboBox>(dialog, "AudioCLID");
    ASSERT_GT(audio->count(), 50);
    EXPECT_EQ(audio->itemText(0), core->language().pack().line(63));
    EXPECT_EQ(audio->itemData(0).toInt(), 1024);
    for (int i = 2; i < audio->count(); ++i)
      EXPECT_LT(audio->itemData(i - 1).toInt(), audio->itemData(i).toInt());
    EXPECT_EQ(audio->currentData().toInt(), 1031);
    EXPECT_EQ(audio->currentText(), QString::fromUtf8("德语（德国）"));
    EXPECT_EQ(child<QComboBox>(dialog, "SubtitleCLID")->currentIndex(), 0);
    auto* autoScan = child<QCheckBox>(dialog, "AutoScanDrives");
    auto* drives = child<QComboBox>(dialog, "Drives");
    EXPECT_TRUE(autoScan->isChecked());
    EXPECT_FALSE(drives->isEnabled());
    autoScan->click();
    EXPECT_TRUE(drives->isEnabled());
    audio->setCurrentIndex(audio->findData(1036));
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(settings::read(keys::player::AudioCLID), 1036);
  EXPECT_EQ(settings::read(keys::player::SubtitleCLID), 1024);
  EXPECT_FALSE(settings::read(keys::player::AutoScanDrives));
}

// The key list: a key held by another action is refused with the warning naming that action; a
// free key is taken and written on OK, and the hot keys use it when the dialog closes.
TEST_F(OptionsWindows, TheKeyFieldTakesFreeKeysAndRefusesOnesInUse) {
  start();
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton3");
    auto* list = child<QListWidget>(dialog, "ListBox1");
    auto* field = child<QLineEdit>(dialog, "Edit3");
    ASSERT_EQ(list->count(), 89);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("01:     ")));
    EXPECT_EQ(field->text(), QStringLiteral("Space"));
    keyInto(field, Qt::Key_Space, Qt::ControlModifier);  // action 2's key
    ASSERT_EQ(dialog.shownWarnings().size(), 1);
    EXPECT_TRUE(dialog.shownWarnings().first().startsWith(QLatin1Char('"') +
                                                          core->language().pack().line(5)));
    EXPECT_TRUE(dialog.shownWarnings().first().endsWith(QStringLiteral(" Ctrl+Space")));
    EXPECT_EQ(field->text(), QStringLiteral("Space"));
    keyInto(field, Qt::Key_Control, Qt::ControlModifier);  // a lone modifier: nothing
    EXPECT_EQ(field->text(), QStringLiteral("Space"));
    keyInto(field, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("Shift+F11"));
    EXPECT_EQ(dialog.keyboardPage().model().rowKey(0), QStringLiteral("Shift+F11"));
    // Enter is a key for the list, not the dialog's OK.
    list->setCurrentRow(2);
    keyInto(field, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.keyboardPage().model().rowKey(2), QStringLiteral("Enter"));
    auto* wheel = child<QComboBox>(dialog, "Ctrl+Wheel");
    EXPECT_EQ(wheel->count(), 3);
    EXPECT_EQ(wheel->currentIndex(), 1);
    wheel->setCurrentIndex(2);
    click(dialog, "OkButton");
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(
      settings::shortcutStore().readString(QStringLiteral("ShortCut"), QStringLiteral("1"), {}),
      QStringLiteral("Shift+F11"));
  EXPECT_EQ(settings::read(keys::player::CtrlWheel), 2);
  // The new key plays and pauses through the hot keys.
  EXPECT_NE(core->hotKeys().identifier(1), 0);
  EXPECT_TRUE(item("Play1")->text().contains(QStringLiteral("Shift+F11")))
      << item("Play1")->text().toStdString();
}

// With one skin installed the automatic skin change means nothing: unticked and disabled, even
// when stored as on.
TEST_F(OptionsWindows, WithOneSkinTheAutomaticSkinChangeIsOffAndDisabled) {
  savedRoot_ = platform::installRoot();
  const QString root = kv::test::makeTempFolder(QStringLiteral("one-skin"));
  const QString skins = root + QStringLiteral("/share/korvanedvd/Skins");
  ASSERT_TRUE(QDir().mkpath(skins));
  const QString name = QString::fromUtf8(skin::kDefaultSkinName) + QStringLiteral(".Theme");
  ASSERT_TRUE(QFile::copy(savedRoot_ + QStringLiteral("/share/korvanedvd/Skins/") + name,
                          skins + QLatin1Char('/') + name));
  platform::setInstallRoot(root);
  settings::write(keys::start_set::AutoSkinChange, true);
  start();
  ASSERT_EQ(core->skins().names().size(), 1);
  const bool shown = withOptions([&](OptionsDialog& dialog) {
    auto* box = child<QCheckBox>(dialog, "AutoSkinChange");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
  });
  ASSERT_TRUE(shown);
  platform::setInstallRoot(savedRoot_);
}

// The file types: each listed once, ticked from the chosen ones; select all / clear; OK writes
// the choice, and opening twice lists every type once.
TEST_F(OptionsWindows, FileTypesAreTickedFromTheChoiceAndWrittenOnOk) {
  ASSERT_TRUE(kv::test::writeFile(
      platform::userDataFolder() + QStringLiteral("/AssociationsType.ini"), "*.rmvb\n"));
  start();
  int listed = 0;
  for (int round = 0; round < 2; ++round)
    ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
      click(dialog, "PageButton7");
      auto* types = child<QListWidget>(dialog, "AssociationsList");
      if (round == 0) listed = types->count();
      EXPECT_EQ(types->count(), listed);
      const auto ticked = [types](const char* mask) {
        const auto found = types->findItems(QLatin1String(mask), Qt::MatchExactly);
        return !found.isEmpty() && found.first()->checkState() == Qt::Checked;
      };
      EXPECT_TRUE(ticked("*.rmvb"));
      EXPECT_FALSE(ticked("*.rm"));
      EXPECT_TRUE(child<QCheckBox>(dialog, "AudioCD")->isChecked());
      if (round == 1) {
        click(dialog, "Button4");
        EXPECT_TRUE(ticked("*.rm"));
        click(dialog, "Button5");
        EXPECT_FALSE(ticked("*.rmvb"));
        types->findItems(QStringLiteral("*.mkv"), Qt::MatchExactly)
            .first()
            ->setCheckState(Qt::Checked);
        child<QCheckBox>(dialog, "AudioCD")->setChecked(false);
        click(dialog, "OkButton");
      }
    }));
  EXPECT_GT(listed, 50);
  EXPECT_EQ(
      kv::test::readFile(platform::userDataFolder() + QStringLiteral("/AssociationsType.ini")),
      "*.mkv\n");
  EXPECT_FALSE(settings::read(keys::associations::AudioCD));
}

// The file-type page's choice made the desktop's: at start-up the disc handlers the options
// name, after OK the ticked types in the private XDG config's mimeapps.list, each taking over
// another program's default, which comes back when the type is unticked; other entries stay.
TEST_F(OptionsWindows, TickedFileTypesBecomeTheDesktopsDefaultsAndUntickedOnesGoBack) {
  ASSERT_TRUE(kv::test::writeFile(desktop::mimeAppsPath(),
                                  "# the user's own\n[Default Applications]\n"
                                  "video/x-matroska=vlc.desktop;\naudio/mpeg=rhythmbox.desktop;\n"
                                  "x-content/audio-cdda=sound-juicer.desktop;\n"
                                  "text/plain=gedit.desktop;\n"));
  const auto defaults = [] {
    return MimeAppsListView(kv::test::readFile(desktop::mimeAppsPath()));
  };
  start();
  // Start-up: "AutoScanDrives" and "AudioCD" are on by default, no file type is chosen.
  EXPECT_EQ(defaults().value("x-content/video-dvd"), "korvanedvd.desktop;");
  EXPECT_EQ(defaults().value("x-content/video-vcd"), "korvanedvd.desktop;");
  EXPECT_EQ(defaults().value("x-content/audio-cdda"), "korvanedvd.desktop;sound-juicer.desktop;");
  EXPECT_EQ(defaults().value("video/x-matroska"), "vlc.desktop;");
  if (!desktop::installedEntryVisible()) {
    // Run from the build tree: the user's own desktop entry starts this very program.
    const QByteArray entry = kv::test::readFile(desktop::userDesktopEntryPath());
    EXPECT_TRUE(
        entry.contains("Exec=" + QFile::encodeName(platform::installRoot()) + "/bin/korvanedvd %U"))
        << entry.constData();
    EXPECT_TRUE(entry.contains("X-KorvaneDVD-Generated=true"));
  }

  ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton7");
    auto* types = child<QListWidget>(dialog, "AssociationsList");
    types->findItems(QStringLiteral("*.mkv"), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    types->findItems(QStringLiteral("*.mp3"), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    child<QCheckBox>(dialog, "AudioCD")->setChecked(false);
    click(dialog, "OkButton");
  }));
  EXPECT_EQ(defaults().value("video/x-matroska"), "korvanedvd.desktop;vlc.desktop;");
  EXPECT_EQ(defaults().value("audio/mpeg"), "korvanedvd.desktop;rhythmbox.desktop;");
  EXPECT_EQ(defaults().value("x-content/audio-cdda"), "sound-juicer.desktop;");
  EXPECT_EQ(defaults().value("x-content/video-dvd"), "korvanedvd.desktop;");
  EXPECT_EQ(defaults().value("text/plain"), "gedit.desktop;");
  EXPECT_EQ(defaults().value("video/mp4"), "");  // not chosen, nobody's: not written
  EXPECT_TRUE(kv::test::readFile(desktop::mimeAppsPath()).startsWith("# the user's own\n"));
  EXPECT_TRUE(kv::test::readFile(desktop::previousDefaultsPath())
                  .contains("video/x-matroska=vlc.desktop;"));

  // Unticked again: the other programs' defaults come back.
  ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton7");
    click(dialog, "Button5");
    click(dialog, "OkButton");
  }));
  EXPECT_EQ(defaults().value("video/x-matroska"), "vlc.desktop;");
  EXPECT_EQ(defaults().value("audio/mpeg"), "rhythmbox.desktop;");
  EXPECT_EQ(defaults().value("x-content/audio-cdda"), "sound-juicer.desktop;");
  EXPECT_EQ(defaults().value("text/plain"), "gedit.desktop;");
  EXPECT_FALSE(kv::test::readFile(desktop::mimeAppsPath()).contains("korvanedvd.desktop;vlc"));
}

// The system page: the machine's processor and memory, and what plays through what (a paused
// clip: its decoders, the sound output the tests choose, the video window).
TEST_F(OptionsWindows, TheSystemPageReportsTheMachineAndThePlayback) {
  start({playback::test::mediaFixture(QStringLiteral("four.mp4"))});
  ASSERT_TRUE(waitFor([this] { return core->state().playState == playback::PlayState::Playing; }));
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));  // pause
  ASSERT_TRUE(waitFor([this] { return core->state().playState == playback::PlayState::Paused; }));
  ASSERT_TRUE(withOptions([&](OptionsDialog& dialog) {
    click(dialog, "PageButton8");
    const QString text = child<QPlainTextEdit>(dialog, "SystemInformation")->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Player Information\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Current Drive:  Scan Automatically\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Total Physical Memory:    ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Total Physical Memory:    0 MB")));
    EXPECT_TRUE(text.contains(QStringLiteral("    GStreamer Version:  1.")));
    EXPECT_TRUE(text.contains(QStringLiteral("    Decoders in Use:  ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Decoders in Use:  None"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("    Sound Output:  Fake Sink")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(Qt, offscreen)")));
  }));
}

}  // namespace
}  // namespace kv::app
