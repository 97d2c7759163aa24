#include "navigation/LanguageNames.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <string>

namespace kv::navigation {

namespace {
// Windows builds a language's LCID from its primary language and the default sublanguage.
constexpr std::uint32_t kPrimaryLanguageMask = 0x3ff;
constexpr std::uint32_t kDefaultSublanguage = 0x400;

bool plausibleCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// ICU's locale ids are lower-case letters; a disc's code may come in upper case.
std::string normalised(std::string_view code) {
  std::string out(code);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}
}  // namespace

QString languageName(std::string_view code, const QString& displayLocale) {
  const std::string id = normalised(code);
  if (!plausibleCode(id)) return {};
  icu::UnicodeString name;
  icu::Locale(id.c_str())
      .getDisplayLanguage(icu::Locale(displayLocale.toLatin1().constData()), name);
  const QString text(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
  // ICU hands an unknown code back as it came.
  if (text.isEmpty() || text == QString::fromStdString(id)) return {};
  return text;
}

QString englishLanguageName(std::string_view code) {
  const std::string id = normalised(code);
  if (!plausibleCode(id)) return {};
  const QLocale::Language language = QLocale::codeToLanguage(QString::fromStdString(id));
  if (language == QLocale::AnyLanguage || language == QLocale::C) return {};
  return QLocale::languageToString(language);
}

std::uint32_t languageLcid(std::string_view code) {
  const std::string id = normalised(code);
  if (!plausibleCode(id)) return 0;
  const std::uint32_t primary = uloc_getLCID(id.c_str()) & kPrimaryLanguageMask;
  return primary ? (kDefaultSublanguage | primary) : 0;
}

QString lcidLanguageName(std::uint32_t lcid, const QString& displayLocale) {
  char id[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getLocaleForLCID(lcid, id, int32_t(sizeof id), &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) return {};
  const icu::Locale locale(id);
  const icu::Locale display(displayLocale.toLatin1().constData());
  // The root locale (1024, the user's default on Windows) is no language; a language ICU cannot
  // name comes back as its code.
  icu::UnicodeString language;
  locale.getDisplayLanguage(display, language);
  if (!*locale.getLanguage() ||
      QString(reinterpret_cast<const QChar*>(language.getBuffer()), language.length()) ==
          QString::fromLatin1(locale.getLanguage()))
    return {};
  icu::UnicodeString name;
  locale.getDisplayName(display, name);
  return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

QString interfaceLocale(int packId, const QString& packName) {
  if (packId == 0) return QStringLiteral("zh_CN");
  if (packId == 1) return QStringLiteral("zh_TW");
  for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
    const auto language = QLocale::Language(l);
    if (QLocale::languageToString(language).compare(packName, Qt::CaseInsensitive) == 0)
      return QLocale(language).name();
  }
  return QStringLiteral("en");
}

}  // namespace kv::navigation
