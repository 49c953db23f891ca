/*
 * Loads translation catalogs per language and keeps them, the current code and the application
 * holding them in function-local statics guarded by one mutex. use() switches the language: with
 * an application running it swaps the installed translators, otherwise it records the code and
 * installAtStart() installs them when the application is constructed. Lookups go through Qt once
 * an application exists; before that, or for an explicitly given language, translateIn() searches
 * the loaded catalogs directly.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMutex>
#include <QPointer>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace i18n {
namespace {

// Each catalog of translations/ compiles to :/i18n/plinthor_<catalog>_<code>.qm.
const char* const kCatalogs[] = {"console", "mat", "web"};

struct Catalogs {
    std::vector<std::unique_ptr<QTranslator>> ours;
    std::vector<std::unique_ptr<QTranslator>> qts; // Qt's own words (buttons of its dialogs)
};

// Not recursive: the helpers in this namespace expect the caller to hold it, and a public function
// holding it must not call current() or translateIn().
QMutex& lock() {
    static QMutex m;
    return m;
}

// Loaded once per language and kept: the web view translates into any language at any time.
Catalogs& catalogsOf(const QString& code) {
    // A map keeps its elements in place, so references handed out and translators installed in Qt
    // stay valid as languages are added. A language whose catalogs fail to load is stored too, and
    // is not tried again.
    static std::map<QString, Catalogs> all;
    auto it = all.find(code);
    if (it != all.end()) return it->second;
    Catalogs c;
    for (const char* name : kCatalogs) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QStringLiteral(":/i18n/plinthor_%1_%2.qm").arg(QLatin1String(name), code)))
            c.ours.push_back(std::move(t));
    }
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase"}) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QStringLiteral("%1_%2").arg(QLatin1String(name), code), qtDir))
            c.qts.push_back(std::move(t));
    }
    return all.emplace(code, std::move(c)).first->second;
}

QString& currentCode() {
    static QString code = QStringLiteral("tr");
    return code;
}

// The application object the current catalogs are installed in, once it exists (a test may
// make one application after another).
QPointer<QCoreApplication>& installedIn() {
    static QPointer<QCoreApplication> app;
    return app;
}

void install(const QString& code, bool on) {
    Catalogs& c = catalogsOf(code);
    // Qt asks the translator installed last first, so the program's own catalogs go in after Qt's
    // and win where both have a text.
    for (auto& t : c.qts)
        on ? QCoreApplication::installTranslator(t.get()) : QCoreApplication::removeTranslator(t.get());
    for (auto& t : c.ours)
        on ? QCoreApplication::installTranslator(t.get()) : QCoreApplication::removeTranslator(t.get());
}

// An application made after use(): its catalogs go in as it starts.
void installAtStart() {
    // A QPointer clears itself when its application is destroyed, so a new one at the same address
    // is not mistaken for it.
    QMutexLocker l(&lock());
    if (installedIn() == QCoreApplication::instance()) return;
    install(currentCode(), true);
    installedIn() = QCoreApplication::instance();
}
Q_COREAPP_STARTUP_FUNCTION(installAtStart)

QString withNumber(QString text, const QString& code, int n) {
    // A negative n means no count. With 1500 in Turkish, %Ln becomes 1.500 and %n becomes 1500.
    if (n < 0) return text;
    text.replace(QLatin1String("%Ln"), localeOf(code).toString(n));
    text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

} // namespace

QStringList languages() {
    return {QStringLiteral("tr"), QStringLiteral("en")};
}

QString nativeName(const QString& code) {
    if (code == QLatin1String("tr")) return QStringLiteral("Türkçe");
    if (code == QLatin1String("en")) return QStringLiteral("English");
    return code;
}

bool speaks(const QString& code) {
    return languages().contains(code);
}

QString fromSystem(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        // QLocale brings a name to language_TERRITORY form, so "tr-TR" becomes "tr_TR" and then
        // "tr".
        const QString code = QLocale(name).name().section(QLatin1Char('_'), 0, 0);
        if (speaks(code)) return code;
    }
    return QStringLiteral("en");
}

QString choose(const QString& saved) {
    return speaks(saved) ? saved : fromSystem();
}

QLocale localeOf(const QString& code) {
    if (code == QLatin1String("tr")) return QLocale(QLocale::Turkish, QLocale::Turkey);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void use(const QString& code) {
    if (!speaks(code)) return;
    QMutexLocker l(&lock());
    if (QCoreApplication::instance()) {
        // Removal needs the old code, so currentCode() changes after this.
        if (installedIn() == QCoreApplication::instance()) install(currentCode(), false);
        install(code, true);
        installedIn() = QCoreApplication::instance();
    }
    currentCode() = code;
    QLocale::setDefault(localeOf(code));
}

QString current() {
    QMutexLocker l(&lock());
    return currentCode();
}

QString translate(const char* context, const char* source, const char* disambiguation, int n) {
    if (QCoreApplication::instance()) return QCoreApplication::translate(context, source, disambiguation, n);
    // current() releases the lock before translateIn() takes it.
    return translateIn(current(), context, source, disambiguation, n);
}

QString translateIn(const QString& code, const char* context, const char* source, const char* disambiguation,
                    int n) {
    QMutexLocker l(&lock());
    if (speaks(code)) {
        for (auto& t : catalogsOf(code).ours) {
            const QString r = t->translate(context, source, disambiguation, n);
            // QTranslator leaves %n in place, so the number is filled in here. An empty result
            // means this catalog lacks the text, and the next is tried; after the last, the source
            // text serves.
            if (!r.isEmpty()) return withNumber(r, code, n);
        }
    }
    return withNumber(QString::fromUtf8(source), code, n);
}

} // namespace i18n
