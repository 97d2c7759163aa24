// Pictures of the options dialog's nine pages in the built-in packs 0 and 1 and the English
// pack, taken from the program's windows and written to $KV_SCREENSHOTS_DIR as
// options-<page>-<zh|tw|en>.png. Not a test: scripts/screenshots.sh runs it.
#include "WindowFixture.h"

#include "options/widgets/OptionsDialog.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace kv::app {
namespace {

namespace keys = kv::settings::keys;

class OptionsPictures : public test::WindowsFixture {};

TEST_F(OptionsPictures, EveryPageInEveryPack) {
  const QString folder = qEnvironmentVariable("KV_SCREENSHOTS_DIR");
  ASSERT_FALSE(folder.isEmpty()) << "KV_SCREENSHOTS_DIR names the folder for the pictures";
  ASSERT_TRUE(QDir().mkpath(folder));
  const struct {
    int pack;
    const char* suffix;
  } packs[] = {{0, "zh"}, {1, "tw"}, {2, "en"}};
  for (const auto& p : packs) {
    // Closing the stores before deleting the settings file lets the language write below start a
    // fresh file, so each pack's round begins from defaults apart from the language.
    settings::closeAllStores();
    QFile::remove(settings::mainSettings().filePath());
    settings::write(keys::appearance::LanguageID, p.pack);
    start();
    // Pictures are only worth taking once the requested pack is the one loaded.
    ASSERT_EQ(core->language().loadedId(), p.pack);
    int taken = 0;
    // Scheduled before the menu item is triggered, which returns only after the dialog closes, as
    // the count check after it relies on.
    QTimer::singleShot(300, form1.get(), [&] {
      auto* dialog = form1->findChild<options::OptionsDialog*>(QStringLiteral("TForm9"));
      // With no dialog found, `taken` stays 0 and the check below fails for this pack.
      if (!dialog) return;
      for (int page = 0; page < options::kPageCount; ++page) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("PageButton%1").arg(page))->click();
        // The predicate never holds, so this only runs the event loop for 200 ms while the new
        // page paints.
        kv::test::waitFor([] { return false; }, 200);
        const QString file = QStringLiteral("%1/options-%2-%3.png")
                                 .arg(folder)
                                 .arg(page)
                                 .arg(QLatin1String(p.suffix));
        if (dialog->grab().save(file)) ++taken;
      }
      // Closing the dialog lets the trigger below return.
      dialog->reject();
    });
    item("Configure1")->trigger();
    EXPECT_EQ(taken, options::kPageCount) << p.suffix;
    form1->shutDown();
  }
}

}  // namespace
}  // namespace kv::app
