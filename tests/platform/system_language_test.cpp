/*
 * Checks how a system language code is chosen. A mapping turns a locale name into a code, or into
 * an empty string when it has none; the full lookup asks WIN.INI first, then the locale settings,
 * and settles on ENU last. The second test changes the file and the locale step by step, so the
 * order of its blocks matters.
 */
#include "platform/system_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scoped_locale.h"
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

using test_support::ScopedLocale;
using test_support::TempRoot;

void WriteWinIni(const TempRoot& root, const std::string& language) {
    root.Write("drive_c/WINDOWS/WIN.INI", "[intl]\r\nsLanguage=" + language + "\r\n");
}

TEST(SystemLanguageTest, LocalesMapToTheSystemsLanguageCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The country matters only for some languages: es_MX differs from es_ES, while de and
    // de_AT@euro agree. An encoding or @ suffix does not change the code.
    const Case cases[] = {
        {"fr_FR.UTF-8", "FRA"}, {"de", "DEU"},        {"de_AT@euro", "DEU"}, {"en_US.UTF-8", "ENU"},
        {"en_GB", "ENG"},       {"en_AU", "ENU"},     {"es_ES.UTF-8", "ESP"}, {"es_MX", "ESN"},
        {"pt_BR", "PTG"},       {"sv_SE", "SVE"},     {"da_DK", "DAN"},      {"nl_NL", "NLD"},
        {"fi_FI", "FIN"},       {"it_IT", "ITA"},     {"ko_KR", "KOR"},      {"ru_RU", "RUS"},
        {"he_IL", "HEB"},       {"pl_PL", "PLK"},     {"el_GR", "GRK"},      {"C", ""},
        {"C.UTF-8", ""},        {"POSIX", ""},        {"ja_JP", ""},         {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCodeFromLocale(c.locale), c.code) << c.locale;
    }
}

TEST(SystemLanguageTest, TheSystemCodeComesFromWinIniElseTheLocaleElseEnu) {
    TempRoot root;
    {
        ScopedLocale locale("fr_FR.UTF-8", nullptr, nullptr);
        EXPECT_EQ(SystemLanguageCode(), "FRA");
        WriteWinIni(root, "deu");
        EXPECT_EQ(SystemLanguageCode(), "DEU");  // WIN.INI wins, in upper case
        WriteWinIni(root, "abcdefg");
        EXPECT_EQ(SystemLanguageCode(), "ABCDE");  // at most 5 characters
        WriteWinIni(root, "");
        EXPECT_EQ(SystemLanguageCode(), "") << "the setting is there, empty: it names no language";
    }
    // An empty setting would still win over the locale, so the file itself has to go.
    std::filesystem::remove(root.Path() / "drive_c/WINDOWS/WIN.INI");  // no setting from here on
    {
        ScopedLocale locale("", "de_DE", "it_IT");  // an empty LC_ALL is not set
        EXPECT_EQ(SystemLanguageCode(), "DEU");
    }
    {
        ScopedLocale locale(nullptr, nullptr, "sv_SE");
        EXPECT_EQ(SystemLanguageCode(), "SVE");
    }
    {
        ScopedLocale locale("C", nullptr, "fr_FR");  // the first one set decides
        // C has no code, and the later fr_FR is not tried in its place.
        EXPECT_EQ(SystemLanguageCode(), "ENU");
    }
    {
        ScopedLocale locale(nullptr, nullptr, nullptr);
        EXPECT_EQ(SystemLanguageCode(), "ENU");
    }
}

}  // namespace
}  // namespace vardo::platform
