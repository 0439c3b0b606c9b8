/*
 * Works out the user's language code from two sources in a fixed order. SystemLanguageCode asks
 * the WIN.INI setting first and, without one, takes the first non-empty locale variable of the
 * environment. LanguageCodeFromLocale splits such a locale name and looks its parts up in
 * kLocales; where it finds no row, the caller falls back to "ENU".
 */
#include "platform/system_language.h"

#include <cstdlib>
#include <optional>

#include "platform/paths.h"
#include "platform/profile.h"

namespace vardo::platform {
namespace {

// Locale languages (and, where one language has two codes, the territory)
// to the codes of the system's language setting.
struct LocaleRow {
    const char* language;
    const char* territory;  // null: any
    const char* code;
};

// The first matching row wins, so a row with a territory must stand before the row of the same
// language that takes any: "en_GB" gives "ENG", while "en_US" passes over that row and gives
// "ENU".
constexpr LocaleRow kLocales[] = {
    {"en", "GB", "ENG"}, {"en", nullptr, "ENU"}, {"fr", nullptr, "FRA"}, {"da", nullptr, "DAN"},
    {"nl", nullptr, "NLD"}, {"fi", nullptr, "FIN"}, {"de", nullptr, "DEU"}, {"it", nullptr, "ITA"},
    {"pt", nullptr, "PTG"}, {"es", "ES", "ESP"}, {"es", nullptr, "ESN"}, {"sv", nullptr, "SVE"},
    {"ko", nullptr, "KOR"}, {"ru", nullptr, "RUS"}, {"he", nullptr, "HEB"}, {"iw", nullptr, "HEB"},
    {"pl", nullptr, "PLK"}, {"el", nullptr, "GRK"},
};

constexpr size_t kMaxLanguageCode = 5;

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

std::string LanguageCodeFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t language_end = locale.find_first_of("_.@");
    // Without a separator the position is npos, and substr then takes the whole name as the
    // language.
    const std::string_view language = locale.substr(0, language_end);
    std::string_view territory;
    // Only an underscore starts a territory. In "de@euro" it stays empty, which still matches a
    // row that takes any territory.
    if (language_end != std::string_view::npos && locale[language_end] == '_') {
        territory = locale.substr(language_end + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    std::string wanted_language(language);
    for (char& c : wanted_language) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const LocaleRow& row : kLocales) {
        if (wanted_language != row.language) continue;
        if (row.territory != nullptr && !NamesEqualIgnoringCase(territory, row.territory)) continue;
        return row.code;
    }
    return std::string();
}

std::string SystemLanguageCode() {
    const std::optional<std::string> setting = ReadProfileString("WIN.INI", "INTL", "sLanguage");
    // A setting without a value still decides: it names no language.
    if (setting) return UpperCase(std::string_view(*setting).substr(0, kMaxLanguageCode));

    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        if (locale == nullptr || locale[0] == '\0') continue;
        const std::string code = LanguageCodeFromLocale(locale);
        // A variable that is set ends the search even when its locale has no code: LC_ALL=C with
        // LANG=fr_FR gives "ENU", not "FRA".
        return code.empty() ? "ENU" : code;
    }
    return "ENU";
}

}  // namespace vardo::platform
