#pragma once
// The program's language. Its own words are Turkish in the sources; each catalog of
// translations/ (the console, the mat, the web pages) is compiled into the program, and the
// chosen language's catalogs answer tr() from the start. Names, clubs, categories and the
// karate terms never go through here.
#include <QLocale>
#include <QString>
#include <QStringList>

namespace i18n {

// The languages the program speaks, its own first: "tr", "en".
QStringList languages();
// A language's name in that language ("Türkçe", "English"), for the settings' list.
QString nativeName(const QString& code);
// True for a code the program speaks.
bool speaks(const QString& code);

// The first of the user's languages the program speaks, or English when none is: a Turkish
// system gets Turkish, any other English unless it also lists Turkish before English.
QString fromSystem(const QStringList& uiLanguages = QLocale::system().uiLanguages());
// The saved choice when it is a language the program speaks, else the system's.
QString choose(const QString& saved);

// Makes `code` the program's language: its catalogs (and Qt's own words, where Debian's
// translations are installed) answer tr(), and QLocale() formats numbers and dates as the
// language does. Called again, it replaces the language before. Works before the application
// object exists too (for the command line): the catalogs are then installed when it is made.
void use(const QString& code);
// The language in use: "tr" until use() is called.
QString current();
// The locale messages are formatted with in a language.
QLocale localeOf(const QString& code);

// The current language's translation; usable before the application object exists.
QString translate(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);
// A translation into a language other than the current one (a web page asked with ?lang=).
QString translateIn(const QString& code, const char* context, const char* source,
                    const char* disambiguation = nullptr, int n = -1);

} // namespace i18n
