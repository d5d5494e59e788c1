#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zozir {

// "Çek - Senet": the register of cheques and bonds given and received (`cek_senet`). It stands
// apart from the cash book: registering a cheque or changing its state writes no cash row.
//
// The dates are texts "dd.MM.yyyy" as the register has always kept them; searches and orders
// read them as dates through dateKey (yyyymmdd as a number), so "01.08.2025" comes after
// "31.07.2025" and "05.01.2026" after "20.12.2025".
class Cheques
{
public:
    // The stored kinds and directions.
    static const QString Cek;     // "Çek"
    static const QString Senet;   // "Senet"
    static const QString Verilen; // "Verilen (Borç)", payable
    static const QString Alinan;  // "Alınan (Alacak)", receivable
    // What the "Durumu" box holds while the statuses chosen in the panel select.
    static const QString SpecialChoice; // "Özel Seçim"
    static const QString ReportName;    // "cek_senet"

    enum class Kind { All, Cheque, Bond };
    enum class Direction { All, Given, Received };

    // The filter bar. Unticked ranges and "Tümü" select nothing away.
    struct Criteria
    {
        // "Durumu": the state begins with this text (Turkish case folding)...
        QString durum;
        // ... or, with "Özel Seçim", equals one of these.
        bool specialChoice = false;
        QStringList statuses;
        bool byIslemTarihi = false;
        QDate islemFrom, islemTo; // inclusive
        bool byVadeTarihi = false;
        QDate vadeFrom, vadeTo; // inclusive
        Kind kind = Kind::All;
        Direction direction = Direction::All;
    };

    // The list's columns in the order of the grid; a result is sorted by one of them.
    enum class Column {
        IslemTarihi,
        Cinsi,
        Turu,
        EvrakNo,
        Kesideci,
        VadeTarihi,
        Tutar,
        Banka,
        Sube,
        HesapNo,
        CiroEden,
        CiroEdilen,
        Durum,
    };
    static constexpr int ColumnCount = int(Column::Durum) + 1;
    struct Sort
    {
        Column column = Column::IslemTarihi;
        bool descending = true;
    };

    // A stored row, as stored.
    struct Row
    {
        qint64 siraNo = 0;
        QString islemTarihi;
        QString vadeTarihi;
        QString cinsi;
        QString turu;
        QString durum;
        QString evrakNo;
        QVariant tutar; // NULL when no amount was given
        QString bankaAdi;
        QString bankaSube;
        QString hesapNo;
        bool cirolu = false;
        QString ciroEdilen;
        QString ciroEden;
        QString kesideci;
        QString aciklama;
    };

    // The entry dialog's fields as typed.
    struct Entry
    {
        QString islemTarihi; // "dd.MM.yyyy" or empty
        QString vadeTarihi;  // "dd.MM.yyyy" or empty
        QString cinsi;
        QString turu;
        QString durum;
        QString evrakNo;
        QString tutar; // typed amount, empty for none
        QString bankaAdi;
        QString bankaSube;
        QString hesapNo;
        bool cirolu = false;
        QString ciroEdilen;
        QString ciroEden;
        QString kesideci;
        QString aciklama;
    };
    // The entry fields a refusal points at.
    enum class Field { None, IslemTarihi, VadeTarihi, Tutar };

    struct SaveResult
    {
        bool saved = false;
        qint64 siraNo = 0;
        QString message; // the refusal, under "Uyarı"
        Field field = Field::None;
    };

    explicit Cheques(QSqlDatabase db) : m_db(std::move(db)) {}

    // The states of `durumlar`, in Turkish order, each once.
    QStringList statuses() const;

    // Newest transaction first unless another order is asked for.
    QList<Row> search(const Criteria &criteria) const;
    QList<Row> search(const Criteria &criteria, const Sort &sort) const;
    std::optional<Row> row(qint64 siraNo) const;
    static Entry entryOf(const Row &row);

    // Checks the entry, then stores it as a new row or over row `siraNo`. Refused: a date that
    // is no day "dd.MM.yyyy", an amount that is no amount or beyond Limits. Nothing is written
    // when refused.
    SaveResult add(const Entry &entry) const;
    SaveResult update(qint64 siraNo, const Entry &entry) const;
    // The entry as it would be stored; an empty message when it can be.
    static SaveResult check(const Entry &entry);
    // False when there was no such row.
    bool remove(qint64 siraNo) const;
    // The note under the list, edited in place.
    void setNote(qint64 siraNo, const QString &aciklama) const;

    // "Rapor Yazdır": the listed rows' numbers into `rapor_suz`, in list order; answers the
    // report to start.
    QString reportSelection(const QList<Row> &rows) const;

    // The statement's form of a "dd.MM.yyyy" column as a number yyyymmdd (empty text 0), and a
    // day in the same form.
    static QString dateKey(const QString &column);
    static qint64 dayKey(const QDate &day);

private:
    QVariantList values(const Entry &entry) const;

    QSqlDatabase m_db;
};

} // namespace zozir

Q_DECLARE_TYPEINFO(zozir::Cheques::Row, Q_RELOCATABLE_TYPE);
