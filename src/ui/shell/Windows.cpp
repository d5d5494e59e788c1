#include "AppContext.h"
#include "TAboutBox.h"
#include "TMainForm.h"
#include "Tfrm_ayarlar.h"
#include "WindowRegistry.h"
#include "callerid/CallerIntake.h"
#include "callerid/OfflineCallImport.h"
#include "callerid/Tfrm_aramalar.h"
#include "callerid/Tfrm_telefonlar.h"
#include "data/Messages.h"
#include "reports/Tfrm_abone_rapor.h"
#include "reports/Tfrm_satis_rapor.h"
#include "sales/Tfrm_arama.h"
#include "sales/Tfrm_borc_hatirlat.h"
#include "sales/Tfrm_emanet.h"
#include "sales/Tfrm_satis_yap.h"
#include "sales/Tfrm_siparis_tarih.h"
#include "sales/Tfrm_tahsilat.h"
#include "subscribers/CallerCards.h"
#include "subscribers/Tfrm_harita.h"
#include "subscribers/Tfrm_kayit.h"
#include "subscribers/Tfrm_ozellestir.h"
#include "subscribers/Tfrm_resim.h"
#include "subscribers/Tfrm_sikayet.h"

#include <QLabel>

namespace zozir {

// The labels that carry order texts are marked by their windows; the font size of the
// settings is given to them once, when the windows exist.
static void applyOrderFonts(AppContext &c)
{
    QList<QWidget *> labels;
    for (const QString &name : c.windows.createdNames())
        if (QWidget *w = c.windows.window(name))
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->property("siparisYazisi").toBool())
                    labels << l;
    Tfrm_aramalar::applyOrderFontSize(c.dm, labels);
}

// The windows in the order they are created after the login. Windows read each other and the
// data module's current rows as they are created, so a new window goes where its place is.
void registerWindows(AppContext &c)
{
    using P = WindowRegistry::Placement;
    c.windows.add(QStringLiteral("Tfrm_kayit"), P::MdiNormal, [&c] {
        auto *w = new Tfrm_kayit(c.dm, c.session, c.windows);
        QObject::connect(&c.main, &TMainForm::callWindowOpening, w,
                         &Tfrm_kayit::hideDeletedViewButtons);
        return w;
    });
    c.windows.add(QStringLiteral("Tfrm_ayarlar"), P::Hidden,
                  [&c] { return new Tfrm_ayarlar(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_tahsilat"), P::Hidden,
                  [&c] { return new Tfrm_tahsilat(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("TAboutBox"), P::Hidden,
                  [&c] { return new TAboutBox(c.dm, c.main, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_emanet"), P::Hidden,
                  [&c] { return new Tfrm_emanet(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_satis_yap"), P::Hidden, [&c] {
        auto *w = new Tfrm_satis_yap(c.dm, c.session, &c.main);
        w->setMapOpener([&c](int aboneNo) {
            if (QMetaObject::invokeMethod(c.windows.window(QStringLiteral("Tfrm_harita")),
                                          "setSubscriber", Q_ARG(int, aboneNo)))
                c.windows.show(QStringLiteral("Tfrm_harita"));
        });
        return w;
    });
    c.windows.add(QStringLiteral("Tfrm_abone_rapor"), P::Hidden, [&c] {
        return new Tfrm_abone_rapor(c.dm, c.session, c.windows, &c.main);
    });
    c.windows.add(QStringLiteral("Tfrm_satis_rapor"), P::Hidden, [&c] {
        return new Tfrm_satis_rapor(c.dm, c.session, c.windows, &c.main);
    });
    c.windows.add(QStringLiteral("Tfrm_borc_hatirlat"), P::Hidden,
                  [&c] { return new Tfrm_borc_hatirlat(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_siparis_tarih"), P::Hidden,
                  [&c] { return new Tfrm_siparis_tarih(c.dm, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_resim"), P::Hidden,
                  [&c] { return new Tfrm_resim(c.dm, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_ozellestir"), P::Hidden,
                  [&c] { return new Tfrm_ozellestir(c.dm, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_telefonlar"), P::Hidden,
                  [&c] { return new Tfrm_telefonlar(c.dm, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_sikayet"), P::Hidden,
                  [&c] { return new Tfrm_sikayet(c.dm, &c.main); });
    c.windows.add(QStringLiteral("Tfrm_arama"), P::MdiMinimised, [&c] {
        auto *w = new Tfrm_arama(c.dm, c.session, c.windows, c.host);
        if (auto *record = qobject_cast<Tfrm_kayit *>(c.windows.window(QStringLiteral("Tfrm_kayit"))))
            QObject::connect(w, &Tfrm_arama::subscriberGridSaved, record,
                             &Tfrm_kayit::applyGridLayout);
        // After an order the desk shows the order's day.
        if (auto *order = qobject_cast<Tfrm_satis_yap *>(
                c.windows.window(QStringLiteral("Tfrm_satis_yap"))))
            QObject::connect(order, &Tfrm_satis_yap::orderTaken, w,
                             [w](qint64, QDate day) { w->showSalesOf(day); });
        if (auto *redate = qobject_cast<Tfrm_siparis_tarih *>(
                c.windows.window(QStringLiteral("Tfrm_siparis_tarih"))))
            QObject::connect(redate, &Tfrm_siparis_tarih::redated, w,
                             [w](qint64, QDate day) { w->showSalesOf(day); });
        // The caller's cards: one per call, and one per call the operator reopens from the
        // desk's list; their orders show on the desk.
        auto *cards = new CallerCards(c, w);
        cards->setObjectName(QStringLiteral("callerCards"));
        w->openCard = [cards](qint64 kimlik) { cards->openFromList(kimlik); };
        cards->orderBooked = [w](qint64, QDate day) { w->showSalesOf(day); };
        return w;
    });
    // The call history comes after the windows whose labels it sizes, and imports the calls
    // the companion logger wrote while the program was closed.
    c.windows.add(QStringLiteral("Tfrm_aramalar"), P::Hidden, [&c] {
        auto *w = new Tfrm_aramalar(c.dm, &c.main);
        applyOrderFonts(c);
        const auto report = OfflineCallImport(c.dm, c.intake).run();
        if (!report.ok())
            Messages::instance().warning(QStringLiteral("Dikkat"), report.error);
        return w;
    });
    c.windows.add(QStringLiteral("Tfrm_harita"), P::Hidden,
                  [&c] { return new Tfrm_harita(c.dm, &c.main); });
}

} // namespace zozir
