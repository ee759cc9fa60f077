/*
 * Feeds made-up environments to the choice between English and Chinese, first by the locale
 * variables alone, then with the stored language setting on top. The environments are built from
 * nothing, so the locale of the machine that runs the tests plays no part. Chinese is the result
 * wherever nothing asks for English.
 */
#include "ui/InterfaceLanguage.h"

#include "PrivateSettings.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Variables = std::vector<std::pair<const char*, const char*>>;

QProcessEnvironment Environment(const Variables& variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(InterfaceLanguage, TheLocaleChoosesEnglishOnlyWhenItAsksForEnglish)
{
    constexpr auto English = TInterfaceLanguage::English;
    constexpr auto Chinese = TInterfaceLanguage::Chinese;
    // Variables not listed in Set are unset. With LANG=de_DE.UTF-8 and LANGUAGE=fr:en, fr decides
    // nothing and en gives English. With LANG=en_US.UTF-8 and LANGUAGE=fr:de no entry decides, so
    // LANG does. LANGUAGE=en alone gives Chinese, since having no locale set counts as C.
    const struct {
        Variables Set;
        TInterfaceLanguage Expected;
    } cases[] = {
        {{}, Chinese},
        {{{"LANG", "C"}}, Chinese},
        {{{"LANG", "C.UTF-8"}}, Chinese},
        {{{"LANG", "POSIX"}}, Chinese},
        {{{"LANG", "zh_CN.UTF-8"}}, Chinese},
        {{{"LANG", "de_DE.UTF-8"}}, Chinese},
        {{{"LANG", "en_US.UTF-8"}}, English},
        {{{"LANG", "en_GB"}}, English},
        {{{"LANG", "en"}}, English},
        {{{"LANG", "en@quot"}}, English},
        // A language whose name only starts with the letters of English's.
        {{{"LANG", "eo.UTF-8"}}, Chinese},
        {{{"LANG", "enx_XX"}}, Chinese},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, Chinese},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, Chinese},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, English},
        // LANGUAGE is a list read before the locale, its first English or Chinese entry decides...
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, English},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en"}}, English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_TW:en"}}, Chinese},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, English},
        // ...but not where the locale is C, as gettext does.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Chinese},
        {{{"LANGUAGE", "en"}}, Chinese},
    };
    for (const auto& c : cases) {
        const QProcessEnvironment environment = Environment(c.Set);
        // The cases have no names, so a failure prints the variables instead.
        EXPECT_EQ(c.Expected, LocaleLanguage(environment)) << environment.toStringList().join(' ').toStdString();
    }
}

TEST(InterfaceLanguage, TheSettingOverridesTheLocale)
{
    // The setting outlives a single call, so one left behind would override the locale in the
    // first check.
    ClearSettings();
    const QProcessEnvironment english = Environment({{"LANG", "en_US.UTF-8"}});
    const QProcessEnvironment chinese = Environment({{"LANG", "zh_CN.UTF-8"}});
    EXPECT_EQ(TInterfaceLanguage::English, ChosenLanguage(english));

    // Each setting is paired with the opposite locale, so a match can't come from the environment.
    SetLanguageSetting(QStringLiteral("zh"));
    EXPECT_EQ(TInterfaceLanguage::Chinese, ChosenLanguage(english));
    SetLanguageSetting(QStringLiteral("en"));
    EXPECT_EQ(TInterfaceLanguage::English, ChosenLanguage(chinese));
    EXPECT_EQ(QStringLiteral("en"), LanguageSetting());

    // Anything else, as from a damaged settings file, follows the locale.
    SetLanguageSetting(QStringLiteral("klingon"));
    // The unknown value reads back as empty. Both environments are tried, because one alone could
    // agree with a fixed default.
    EXPECT_EQ(QString(), LanguageSetting());
    EXPECT_EQ(TInterfaceLanguage::Chinese, ChosenLanguage(chinese));
    EXPECT_EQ(TInterfaceLanguage::English, ChosenLanguage(english));
    // Leaves no setting behind for tests that run later.
    ClearSettings();
}

}  // namespace
