/*
 * Each printout first writes the subscriber (and for the card a date range) through
 * ReportHandover, then starts the report program under a report name. A DbError from that write
 * returns before anything is started. forCourier builds the SMS from the place's mobile number and
 * fields of the subscriber's record.
 */
#include "SubscriberPrints.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Lookups.h"
#include "data/Messages.h"
#include "data/TurkishText.h"
#include "reports/ReportHandover.h"

#include <QSqlRecord>
#include <QVariant>

namespace zozir::SubscriberPrints {

void card(Database &dm, int aboneNo)
{
    try {
        // The range runs from the fixed date 01.01.2005 to today's date in short date text.
        ReportHandover(dm.db()).setSubscriber(aboneNo, QStringLiteral("01.01.2005"),
                                              DateText::shortDate(Clock::today()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(QStringLiteral("abone_no"));
}

void envelope(Database &dm, const QVariant &aboneNo)
{
    bool ok = false;
    // A value that does not convert to an integer, such as an empty number field, returns without
    // printing.
    const int no = aboneNo.toInt(&ok);
    if (!ok)
        return;
    try {
        ReportHandover(dm.db()).setSubscriber(no);
    } catch (const DbError &) {
        return; // printing errors are not shown
    }
    ReportHandover::start(QStringLiteral("abone_zarf"));
}

void label(Database &dm, const QVariant &aboneNo)
{
    bool ok = false;
    // The question comes before the number is checked; a cancel or an empty answer stops. The
    // answer is appended to the report name as it was typed.
    const QString answer = Messages::instance().input(
        QStringLiteral("Kargo Etiket"), QStringLiteral("Etiket sıra numarasını giriniz."), &ok);
    if (!ok || answer.isEmpty())
        return;
    bool numberOk = false;
    const int no = aboneNo.toInt(&numberOk);
    if (!numberOk)
        return;
    try {
        ReportHandover(dm.db()).setSubscriber(no);
    } catch (const DbError &) {
        return;
    }
    ReportHandover::start(QStringLiteral("abone_tek_etiket") + answer);
}

std::optional<Sms> forCourier(Database &dm, const QSqlRecord &r)
{
    // The mobile is looked up by the record's hesap_adi value.
    const QString phone = Lookups(dm.db()).placeMobile(r.value(QStringLiteral("hesap_adi")));
    if (phone.isEmpty()) {
        Messages::instance().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Teslim edecek kişiye Telefon numarası tanımlanmamış."));
        return std::nullopt;
    }
    // Built as "number - name surname : address note" and upper-cased as a whole by plainUpper.
    const QString text =
        TurkishText::plainUpper(r.value(QStringLiteral("abone_no")).toString() +
                                QStringLiteral(" - ") + r.value(QStringLiteral("adi")).toString() +
                                QLatin1Char(' ') + r.value(QStringLiteral("soyadi")).toString() +
                                QStringLiteral(" : ") + DataRoutines::SubscriberAddressLine(r) +
                                QLatin1Char(' ') + r.value(QStringLiteral("aciklama")).toString());
    return Sms{phone, text};
}

} // namespace zozir::SubscriberPrints
