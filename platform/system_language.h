#pragma once
// The user's language as the system names it: a three-letter code such as
// "ENU", "FRA" or "DEU". Both programs choose their texts' language from it,
// each through its own map of codes to the blocks of its string table.

#include <string>
#include <string_view>

namespace vardo::platform {

// The three-letter code ("FRA", "DEU", ...) of a locale name such as
// "fr_FR.UTF-8"; empty for a locale with no code ("C", "POSIX", "ja_JP").
std::string LanguageCodeFromLocale(std::string_view locale);

// The user's language code, in upper case and at most 5 characters: the
// "sLanguage" setting of section "INTL" in WIN.INI in the Windows folder
// when it is there (empty when it has no value); else the locale of the
// environment (LC_ALL, then LC_MESSAGES, then LANG, the first that is set
// decides); else "ENU".
std::string SystemLanguageCode();

}  // namespace vardo::platform
