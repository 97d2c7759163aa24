#include "settings/SettingKeys.h"

#include "platform/Folders.h"

#include <QDir>
#include <algorithm>

namespace kv::settings {

namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString section(const KeyDef& def) { return toQString(def.section); }
QString name(const KeyDef& def) { return toQString(def.key); }

// Defaults that depend on the machine are written in braces in the table.
QString resolve(QString text) {
  if (!text.contains(QLatin1Char('{'))) return text;
  text.replace(QStringLiteral("{documents}"), platform::documentsFolder());
  text.replace(QStringLiteral("{userdata}"), platform::userDataFolder());
  text.replace(QStringLiteral("{home}"), QDir::homePath() + QLatin1Char('/'));
  // The desktop's general font stands for the title font of the original platform; with no
  // GUI running the family is resolved later by whoever shows the text.
  text.replace(QStringLiteral("{iconfont}"), QStringLiteral("Sans Serif"));
  return text;
}

int toInt(const QString& text) { return text.toInt(); }
bool toBool(const QString& text) { return text == QLatin1String("true"); }

}  // namespace

QString defaultText(const KeyDef& def, bool other) {
  const std::string_view text =
      other && !def.otherDefaultText.empty() ? def.otherDefaultText : def.defaultText;
  return resolve(toQString(text));
}

std::span<const KeyDef> keyTable() { return kKeyTable; }

int read(IntKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readInteger(section(d), name(d), toInt(defaultText(d)));
}
int readAlt(IntKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readInteger(section(d), name(d), toInt(defaultText(d, true)));
}
bool read(BoolKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readBool(section(d), name(d), toBool(defaultText(d)));
}
bool readAlt(BoolKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readBool(section(d), name(d), toBool(defaultText(d, true)));
}
QString read(StringKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readString(section(d), name(d), defaultText(d));
}
double read(FloatKey key, TypedStore& store) {
  const KeyDef& d = key.def();
  return store.readFloat(section(d), name(d), defaultText(d).toDouble());
}

void write(IntKey key, int value, TypedStore& store) {
  store.writeInteger(section(key.def()), name(key.def()), value);
}
void write(BoolKey key, bool value, TypedStore& store) {
  store.writeBool(section(key.def()), name(key.def()), value);
}
void write(StringKey key, const QString& value, TypedStore& store) {
  store.writeString(section(key.def()), name(key.def()), value);
}
void write(FloatKey key, double value, TypedStore& store) {
  store.writeFloat(section(key.def()), name(key.def()), value);
}

namespace keys {
IntKey equaliserBand(int band) {
  static constexpr IntKey bands[] = {audio_effects::EQ0, audio_effects::EQ1, audio_effects::EQ2,
                                     audio_effects::EQ3, audio_effects::EQ4, audio_effects::EQ5,
                                     audio_effects::EQ6, audio_effects::EQ7, audio_effects::EQ8,
                                     audio_effects::EQ9};
  return bands[std::clamp(band, 0, 9)];
}
}  // namespace keys

}  // namespace kv::settings
