#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zozir {

// "Personel": the staff register (`teslim_eden`). It stands alone: the delivering person of a
// sale is a cash-book account, not a staff row.
class Personnel
{
public:
    // A stored row. Dates are invalid when not given.
    struct Member
    {
        qint64 personelNo = 0;
        QString adiSoyadi;
        QString adres;
        QString telefon;
        QString cepTel;
        Money maas;
        QDate iseBaslama;
        QString sigortaNo;
        QDate dogumTarihi;
    };

    // The edit panel as typed: the salary in the Turkish amount forms, dates "dd.MM.yyyy" or
    // empty.
    struct Entry
    {
        QString adiSoyadi;
        QString adres;
        QString telefon;
        QString cepTel;
        QString maas;
        QString iseBaslama;
        QString sigortaNo;
        QString dogumTarihi;
    };
    enum class Field { None, Maas, IseBaslama, DogumTarihi };
    struct SaveResult
    {
        bool saved = false;
        qint64 personelNo = 0;
        QString message; // the refusal
        Field field = Field::None;
    };

    // The widths of the text columns, for the edit boxes.
    static constexpr int NameWidth = 60, AddressWidth = 150, PhoneWidth = 11, InsuranceWidth = 13;

    explicit Personnel(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every staff member, by name in Turkish order.
    QList<Member> list() const;
    std::optional<Member> member(qint64 personelNo) const;
    static Entry entryOf(const Member &m);

    // Checks the entry, then stores it as a new row (personelNo 0) or over that row. Refused,
    // with nothing written: a salary that is no amount or beyond Limits, a date that is no day.
    SaveResult save(qint64 personelNo, const Entry &entry) const;
    bool remove(qint64 personelNo) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir

Q_DECLARE_TYPEINFO(zozir::Personnel::Member, Q_RELOCATABLE_TYPE);
