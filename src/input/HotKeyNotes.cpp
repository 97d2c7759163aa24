/*
 * Picks the hot-key note texts by exact locale match: "zh_CN" gives simplified Chinese, "zh_TW"
 * traditional, and anything else, the empty locale included, English. The three sets are
 * function-local statics built on first call, so the returned reference stays valid.
 */
#include "input/HotKeyNotes.h"

namespace kv::input {

const HotKeyNoteTexts& hotKeyNoteTexts(QStringView locale) {
  // clang-format off
  static const HotKeyNoteTexts kSimplified{
      QStringLiteral(u"以下按键已被其他程序占用，不能作为热键使用："),
      QStringLiteral(u"热键仅在播放器窗口获得焦点时有效（此桌面不提供全局热键）。")};
  static const HotKeyNoteTexts kTraditional{
      QStringLiteral(u"以下按鍵已被其他程式佔用，無法作為熱鍵使用："),
      QStringLiteral(u"熱鍵僅在播放器視窗取得焦點時有效（此桌面不提供全域熱鍵）。")};
  static const HotKeyNoteTexts kEnglish{
      QStringLiteral("These keys are held by another program and do not work as hot keys:"),
      QStringLiteral("The hot keys work only while the player's window has the focus (this "
                     "desktop offers no system-wide keys).")};
  // clang-format on
  if (locale == u"zh_CN") return kSimplified;
  if (locale == u"zh_TW") return kTraditional;
  return kEnglish;
}

}  // namespace kv::input
