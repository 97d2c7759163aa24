#pragma once
// Names of the languages a DVD's streams are in. The disc names a language by its ISO 639 code
// ("de"); the player shows it in the language of its user interface ("German", "德语") and keeps
// the user's preferred stream language in the settings as a Windows language identifier (LCID),
// the form the settings file has always stored. Locale data come from ICU (names in any
// language, LCIDs) and Qt (English names).

#include <QString>

#include <cstdint>
#include <string_view>

namespace kv::navigation {

// What a stream item shows for a language the locale data do not know.
inline constexpr char kUnknownLanguage[] = "Unknow ...";

// The name of `code` in the language of `displayLocale` ("zh_CN", "en"); empty when the code
// is empty or unknown.
QString languageName(std::string_view code, const QString& displayLocale);
// The English name ("German"); empty when unknown.
QString englishLanguageName(std::string_view code);
// The LCID of the language's default country (1031 for "de"); 0 when unknown or empty.
std::uint32_t languageLcid(std::string_view code);

// The name of a Windows locale identifier (1031: "German (Germany)") in the language of
// `displayLocale`; empty when the locale data know no locale by that identifier.
QString lcidLanguageName(std::uint32_t lcid, const QString& displayLocale);

// The locale the user interface speaks: the two built-in packs are simplified and traditional
// Chinese; a pack from a file is known by its name ("English", "German"), as Qt names languages.
QString interfaceLocale(int packId, const QString& packName);

}  // namespace kv::navigation
