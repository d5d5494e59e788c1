/*
 * Reads and saves the SMS page's settings. service() and dealerAccount() join columns of sms_ayari
 * and admin with passwords read through SecretStore. The save methods check lengths first, then
 * write the columns and the password inside one Transaction. Each refusal shows a warning through
 * Messages and answers false before any statement runs. The ready-made messages are kept by name
 * in hazir_mesaj and loaded sorted with the TURKCE collation.
 */
#include "SmsSettings.h"

#include "SecretStore.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Obscure.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zozir {

namespace {

const QString Warning = QStringLiteral("Uyarı");

// Answers false so a check can end with `return refuse(...)`.
bool refuse(const QString &text)
{
    Messages::instance().warning(Warning, text);
    return false;
}

// True means too long and already warned. Example: a 21-character organizer with length 20 warns
// "Organizatör en çok 20 karakter olabilir." and answers true. The size counts QString units.
bool tooLong(const QString &text, int length, const QString &caption)
{
    if (text.size() <= length)
        return false;
    refuse(QStringLiteral("%1 en çok %2 karakter olabilir.").arg(caption).arg(length));
    return true;
}

// Besides CR and LF, the Unicode line separator (0x2028) and paragraph separator (0x2029) count as
// breaks.
bool hasLineBreak(const QString &text)
{
    for (QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) ||
            c == QChar(0x2029))
            return true;
    return false;
}

// Not a row of the settings table: a new database has one; an old one may have lost it.
void ensureSmsRow(const QSqlDatabase &db)
{
    // The UPDATEs below have no WHERE clause and change nothing in an empty table, so a row is
    // inserted first when none exists.
    if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sms_ayari")).toInt() == 0)
        Sql::exec(db, QStringLiteral("INSERT INTO sms_ayari (kullanici, sifre, kanal_kodu, "
                                     "organizator, sms_tipi, sms_onodeme) "
                                     "VALUES ('', '', '', '', 0, 0)"));
}

} // namespace

SmsSettings::Service SmsSettings::service() const
{
    const QSqlRecord r = Sql::row(m_db, QStringLiteral("SELECT organizator, kanal_kodu, kullanici, "
                                                       "sms_tipi, sms_onodeme FROM sms_ayari "
                                                       "LIMIT 1"));
    Service s;
    s.organizer = r.value(0).toString();
    s.channel = r.value(1).toString();
    s.user = r.value(2).toString();
    s.olderWindow = Flags::boolean(r.value(3));
    s.prepaid = Flags::boolean(r.value(4));
    s.password = SecretStore(m_db).read(SecretStore::Secret::SmsPassword);
    return s;
}

bool SmsSettings::saveService(const Service &s) const
{
    // The checks short-circuit: only the first field that is too long is warned about.
    if (tooLong(s.organizer, OrganizerLength, QStringLiteral("Organizatör")) ||
        tooLong(s.channel, ServiceTextLength, QStringLiteral("Kanal Kodu")) ||
        tooLong(s.user, ServiceTextLength, QStringLiteral("Kullanıcı Adı")) ||
        tooLong(s.password, ServicePasswordLength, QStringLiteral("Şifre")))
        return false;
    Transaction tx(m_db);
    // Runs inside the transaction, so the added row and the update are committed together.
    ensureSmsRow(m_db);
    Sql::exec(m_db,
              QStringLiteral("UPDATE sms_ayari SET organizator = ?, kanal_kodu = ?, kullanici = ?, "
                             "sms_tipi = ?, sms_onodeme = ?"),
              {s.organizer, s.channel, s.user, int(s.olderWindow), int(s.prepaid)});
    // SecretStore either empties sifre (the desktop store kept the password) or writes the
    // password into it. Both happen before the commit.
    SecretStore(m_db).write(SecretStore::Secret::SmsPassword, s.password);
    tx.commit();
    return true;
}

void SmsSettings::loadMessages(SnapshotModel &into) const
{
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT hazir_mesaj_adi, mesaj_icerik FROM "
                                                 "hazir_mesaj ORDER BY hazir_mesaj_adi COLLATE "
                                                 "TURKCE"));
    into.load(q);
}

bool SmsSettings::saveMessage(const QString &oldName, const QString &name,
                              const QString &content) const
{
    // Only the name is trimmed; the content is checked and saved as given.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("Mesaj adını boş bırakmayınız."));
    if (hasLineBreak(trimmed) || hasLineBreak(content))
        return refuse(QStringLiteral("Mesaj tek satır olmalıdır; satır sonu kullanılamaz."));
    if (tooLong(trimmed, MessageNameLength, QStringLiteral("Mesaj adı")) ||
        tooLong(content, MessageLength, QStringLiteral("Mesaj içeriği")))
        return false;
    // A null oldName means adding. An empty but non-null oldName counts as renaming.
    const bool renaming = !oldName.isNull();
    // The duplicate check is skipped only when a message keeps its own name. Example: renaming "A"
    // to "B" while "B" exists is refused.
    if ((!renaming || trimmed != oldName) &&
        Sql::scalar(m_db,
                    QStringLiteral("SELECT COUNT(*) FROM hazir_mesaj WHERE hazir_mesaj_adi = ?"),
                    {trimmed})
                .toInt() > 0)
        return refuse(QStringLiteral("Bu adla kayıtlı bir mesaj var: %1").arg(trimmed));
    if (renaming)
        Sql::exec(m_db,
                  QStringLiteral("UPDATE hazir_mesaj SET hazir_mesaj_adi = ?, mesaj_icerik = ? "
                                 "WHERE hazir_mesaj_adi = ?"),
                  {trimmed, content, oldName});
    else
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO hazir_mesaj (hazir_mesaj_adi, mesaj_icerik) "
                                 "VALUES (?, ?)"),
                  {trimmed, content});
    return true;
}

void SmsSettings::removeMessage(const QString &name) const
{
    // Does nothing when no message has the name.
    Sql::exec(m_db, QStringLiteral("DELETE FROM hazir_mesaj WHERE hazir_mesaj_adi = ?"), {name});
}

SmsSettings::DealerAccount SmsSettings::dealerAccount() const
{
    // Reads the admin row with the lowest id.
    const QSqlRecord r = Sql::row(
        m_db, QStringLiteral(
                  "SELECT internet_kullanici, internet_otomatik FROM admin ORDER BY id LIMIT 1"));
    DealerAccount a;
    a.user = r.value(0).toString();
    a.automatic = Flags::boolean(r.value(1));
    a.password = SecretStore(m_db).read(SecretStore::Secret::InternetPassword);
    return a;
}

bool SmsSettings::saveDealerAccount(const DealerAccount &a) const
{
    // Automatic sending needs both the user and the password; otherwise the fields may be empty.
    if (a.automatic && (a.user.isEmpty() || a.password.isEmpty()))
        return refuse(QStringLiteral("Lütfen tüm alanları doldurunuz"));
    if (tooLong(a.user, InternetUserLength, QStringLiteral("Kullanıcı Adı")) ||
        tooLong(a.password, InternetPasswordLength, QStringLiteral("Şifre")))
        return false;
    Transaction tx(m_db);
    // No WHERE clause: every admin row gets the user and the flag.
    Sql::exec(m_db,
              QStringLiteral("UPDATE admin SET internet_kullanici = ?, internet_otomatik = ?"),
              {a.user, int(a.automatic)});
    SecretStore(m_db).write(SecretStore::Secret::InternetPassword, a.password);
    tx.commit();
    return true;
}

QString SmsSettings::customerNumber() const
{
    return Obscure::dealerShow(
        Sql::scalar(m_db, QStringLiteral("SELECT alan5 FROM admin ORDER BY id LIMIT 1"))
            .toString());
}

} // namespace zozir
