/*
 * Chooses Chinese or English for the interface and installs the Qt translators for it. Choosing
 * and installing are separate steps: ChosenLanguage reads the stored setting and falls back on the
 * locale variables, while InstallInterfaceLanguage takes a language as its argument. Since English
 * can fail to load, the language chosen and the one installed may differ; Installed holds the
 * latter.
 */
#include "ui/InterfaceLanguage.h"

#include "ui/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QTranslator>

#include <cstdio>

namespace {

// "en", "en_GB.UTF-8", "en@quot" ask for English; "zh_CN", "zh_TW.UTF-8" for Chinese.
bool Names(const QString& locale, QLatin1String language)
{
    // A letter after the code makes it another name: "en" and "en_GB" match "en", "eng" does not.
    // The size is compared first so that at() is not called past the end.
    return locale.startsWith(language) && (locale.size() == language.size() || !locale.at(language.size()).isLetter());
}

}  // namespace

TInterfaceLanguage LocaleLanguage(const QProcessEnvironment& environment)
{
    QString locale;
    // An empty variable counts as unset, so the search goes on to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QLatin1String(name));
        if (!locale.isEmpty())
            break;
    }
    // gettext reads LANGUAGE only when the locale itself is not C: there it would translate texts
    // that a C program must keep in its own language.
    if (!locale.isEmpty() && locale != QLatin1String("C") && locale != QLatin1String("POSIX")
        && !locale.startsWith(QLatin1String("C."))) {
        const QStringList wanted =
            environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // Entries for other languages are passed over: "de:en:zh" gives English. When no entry
        // matches, the locale itself decides below.
        for (const QString& entry : wanted) {
            if (Names(entry, QLatin1String("en")))
                return TInterfaceLanguage::English;
            if (Names(entry, QLatin1String("zh")))
                return TInterfaceLanguage::Chinese;
        }
    }
    return Names(locale, QLatin1String("en")) ? TInterfaceLanguage::English : TInterfaceLanguage::Chinese;
}

QString LanguageSetting()
{
    const QString value = TSettings().Text(TSettings::InterfaceLanguage);
    // An unknown stored value reads as empty, which sends ChosenLanguage on to the locale.
    return value == QLatin1String("zh") || value == QLatin1String("en") ? value : QString();
}

void SetLanguageSetting(const QString& value)
{
    TSettings().SetText(TSettings::InterfaceLanguage, value);
}

TInterfaceLanguage ChosenLanguage(const QProcessEnvironment& environment)
{
    const QString setting = LanguageSetting();
    if (setting == QLatin1String("zh"))
        return TInterfaceLanguage::Chinese;
    if (setting == QLatin1String("en"))
        return TInterfaceLanguage::English;
    return LocaleLanguage(environment);
}

namespace {

TInterfaceLanguage Installed = TInterfaceLanguage::Chinese;

}  // namespace

TInterfaceLanguage InterfaceLanguage()
{
    return Installed;
}

TInterfaceLanguage InstallInterfaceLanguage(QCoreApplication& application, TInterfaceLanguage language,
                                            const QString& folder)
{
    if (language == TInterfaceLanguage::English) {
        auto* english = new QTranslator(&application);
        if (english->load(QStringLiteral("tarvel-go_en"), folder)) {
            QCoreApplication::installTranslator(english);
            Installed = TInterfaceLanguage::English;
            return Installed;
        }
        // Nothing else would free a translator that failed to load before application itself goes.
        delete english;
        std::fprintf(stderr, "tarvel-go: no English translation (tarvel-go_en.qm) in %s; the interface stays Chinese\n",
                     qUtf8Printable(QDir::toNativeSeparators(folder)));
    }
    // The toolkit's own texts (the file dialogs, the edit boxes' menus) are Chinese too, where
    // its Chinese translation is installed.
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
    Installed = TInterfaceLanguage::Chinese;
    return Installed;
}

QString InstalledTranslationsFolder()
{
    // Needs the application object to exist already. A program in /usr/bin gets
    // /usr/share/tarvel-go/translations.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarvel-go/translations"));
}
