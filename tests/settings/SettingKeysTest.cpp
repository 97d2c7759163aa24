/*
 * Checks the settings key table and typed access to it. Every row must be unique by lower-cased
 * section and exact key, and both defaults of each row must contain no brace and parse as the
 * row's type. Typed handles must then read their defaults, with readAlt giving the second default.
 * Written values must appear in the file as name@Simple@Type@0=value rows.
 */
#include "StoreFixture.h"
#include "settings/SettingKeys.h"

#include <set>

using namespace kv::settings;

TEST(SettingKeys, TableRowsAreUniqueAndDefaultsConvert) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const KeyDef& def : keyTable()) {
    // Sections are compared without regard to case and keys exactly as written, so SYNC and Sync
    // can sit in the same section.
    const std::string section =
        QString::fromUtf8(def.section.data(), def.section.size()).toLower().toStdString();
    EXPECT_TRUE(seen.insert({section, std::string(def.key)}).second)
        << "duplicate row " << def.section << "/" << def.key;
    for (bool other : {false, true}) {
      const QString text = defaultText(def, other);
      EXPECT_FALSE(text.contains('{')) << def.key;
      bool ok = true;
      if (def.type == Integer) text.toInt(&ok);
      if (def.type == Float) text.toDouble(&ok);
      if (def.type == Identifier) ok = text == "true" || text == "false";
      EXPECT_TRUE(ok) << def.section << "/" << def.key << " default " << text.toStdString();
    }
  }
}

TEST_F(StoreTest, TypedHandlesReadTheirDefaultsAndWriteTheirRows) {
  TypedStore store("test.ini");
  EXPECT_EQ(read(keys::audio_effects::Volume, store), 100);
  EXPECT_EQ(read(keys::audio_effects::SRS1, store), 5000);
  EXPECT_EQ(readAlt(keys::audio_effects::SRS1, store), 8100);
  EXPECT_TRUE(read(keys::audio_effects::EQON, store));
  EXPECT_FALSE(readAlt(keys::audio_effects::EQON, store));
  EXPECT_EQ(read(keys::appearance::SkinName, store), "Default");
  EXPECT_DOUBLE_EQ(read(keys::video_effects::AspectUserH, store), 9.0);
  EXPECT_EQ(read(keys::normal_set::CaptureDirectory, store),
            kv::platform::documentsFolder() + "/KorvaneDVD/Capture/");
  EXPECT_EQ(read(keys::video_effects::OSDColor, store), 0x00FFFF00);

  // A true flag is stored as -1, as the expected SYNC row shows.
  write(keys::audio_effects::SYNC, true, store);
  write(keys::audio_effects::Sync, -120, store);
  write(keys::equaliserBand(9), 12, store);
  write(keys::normal_set::CtrlLeftRight, 45, store);
  ASSERT_TRUE(store.close());
  const QByteArray text = fileText();
  EXPECT_TRUE(text.contains(
      "SYNC@Simple@Identifier@0=-1\nSync@Simple@Integer@0=-120\nEQ9@Simple@Integer@0=12\n"))
      << text.constData();
  // A key from another section goes under its own header, and the key text Ctrl+Left/Right is
  // stored exactly as written.
  EXPECT_TRUE(text.contains("[NormalSet]\nCtrl+Left/Right@Simple@Integer@0=45\n"));
}
