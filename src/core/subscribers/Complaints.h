#pragma once

#include "data/SnapshotModel.h"

#include <QDateTime>
#include <QStringList>
#include <array>

namespace zozir {

class Database;

// A subscriber's complaints: dated rows of `sikayet_abone`, each with up to 30 yes/no flags
// whose meanings are the complaint definitions in table order.
class Complaints
{
public:
    static constexpr int MaxKinds = 30;
    using Flags = std::array<bool, MaxKinds>;

    explicit Complaints(Database &dm);

    // The texts of `sikayet_tanimlama` in table order; flag n means text n. At most 30.
    QStringList definitions() const;

    // The subscriber's rows ordered by `tarih`: `sira_no`, `abone_no`, `tarih`, `sikayet1` to
    // `sikayet30`, `web`. On failure the list is left empty and DbError rises.
    void load(int aboneNo);
    SnapshotModel &model() { return m_model; }
    const SnapshotModel &model() const { return m_model; }
    int aboneNo() const { return m_aboneNo; }
    static Flags flagsOf(const SnapshotModel &model, int row);

    // A new row; its upload mark is left empty. Answers its `sira_no`.
    qint64 add(int aboneNo, const QDateTime &tarih, const Flags &flags);
    // An edited row is marked "2" so it is uploaded again.
    void update(qint64 siraNo, int aboneNo, const QDateTime &tarih, const Flags &flags);
    void remove(qint64 siraNo);

private:
    Database &m_dm;
    SnapshotModel m_model;
    int m_aboneNo = -1;
};

} // namespace zozir
