/*
 * Sets Turkish (Turkey) as the default locale and installs Qt's Turkish catalogues from Qt's
 * translations folder. Each translator that loads is installed; one that fails is deleted. Only
 * the required qtbase catalogue writes a warning to stderr, naming the full .qm path that was
 * searched.
 */
#include "TurkishQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace zozir {

void installTurkishQt()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // The translators are parented to the application object, so the installed ones are freed with
    // it.
    QCoreApplication *app = QCoreApplication::instance();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the widgets' and dialogs' texts; qtmultimedia (the webcam) may be absent.
    const struct
    {
        const char *catalog;
        bool required;
    } catalogs[] = {{"qtbase_tr", true}, {"qtmultimedia_tr", false}};
    for (const auto &c : catalogs) {
        auto *translator = new QTranslator(app);
        // load also tries the name with ".qm" appended, so the bare catalogue name is enough.
        if (translator->load(QString::fromLatin1(c.catalog), folder)) {
            QCoreApplication::installTranslator(translator);
            continue;
        }
        delete translator;
        if (c.required)
            std::fprintf(stderr,
                         "Uyarı: Qt'nin Türkçe çevirisi bulunamadı (%s): menüler ve "
                         "pencereler İngilizce görünebilir (paket: qt6-translations-l10n).\n",
                         qPrintable(QDir(folder).filePath(QString::fromLatin1(c.catalog) +
                                                          QStringLiteral(".qm"))));
    }
}

} // namespace zozir
