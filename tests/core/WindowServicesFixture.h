#pragma once

#include "TestDb.h"
#include "TestText.h"

namespace zozir::test {

// The services the windows read and write through, each tested beside its own unit.
class WindowServicesTest : public DbTest
{
protected:
    QStringList selection()
    {
        QStringList out;
        for (const QSqlRecord &r :
             rows(s("SELECT abone_no, aktif_mi FROM rapor_suz ORDER BY rowid")))
            out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
        return out;
    }
};

} // namespace zozir::test
