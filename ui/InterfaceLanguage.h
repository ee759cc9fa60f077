#pragma once

#include <QString>

class QCoreApplication;
class QProcessEnvironment;

// The language of the windows' texts. The texts in the code are Chinese; English comes from the
// translation tarvel-go_en.qm.
enum class TInterfaceLanguage { Chinese, English };

// The language the locale asks for, read as gettext reads it: the list in LANGUAGE (unless the
// locale is C or POSIX), else the first of LC_ALL, LC_MESSAGES and LANG that is set. English when
// the first entry that names English or Chinese names English; Chinese for every other locale.
TInterfaceLanguage LocaleLanguage(const QProcessEnvironment& environment);

// The setting "语言" when it names a language, else the locale's.
TInterfaceLanguage ChosenLanguage(const QProcessEnvironment& environment);

// The setting's values: "zh", "en", or empty to follow the locale.
QString LanguageSetting();
void SetLanguageSetting(const QString& value);

// Installs on application the translations of the chosen language, before any window is made:
// for English tarvel-go_en.qm from folder (where the toolkit's own texts are English already),
// for Chinese the toolkit's Chinese texts where they are installed. Without tarvel-go_en.qm the
// interface stays Chinese and a line on standard error says why. Returns the language installed.
TInterfaceLanguage InstallInterfaceLanguage(QCoreApplication& application, TInterfaceLanguage language,
                                            const QString& folder);

// The language InstallInterfaceLanguage installed (Chinese until it has run).
TInterfaceLanguage InterfaceLanguage();

// Where an installation keeps tarvel-go_en.qm: share/tarvel-go/translations beside the program's
// bin folder (the build tree keeps the same layout).
QString InstalledTranslationsFolder();
