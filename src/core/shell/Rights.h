#pragma once

#include <QString>
#include <vector>

namespace zozir {

// The right columns of `kullanicilar` with the captions of their check boxes on the user page,
// in the order of that page.
struct Right
{
    QString column;
    QString caption;
};

class Rights
{
public:
    static const std::vector<Right> &all();
    static bool isRight(const QString &column);
};

} // namespace zozir
