#include "InvoiceLayout.h"

namespace zozir {

const QList<InvoiceLayout::ElementInfo> &InvoiceLayout::elements()
{
    static const QList<ElementInfo> e;
    return e;
}
const InvoiceLayout::ElementInfo &InvoiceLayout::info(Element e)
{
    static const ElementInfo none{};
    for (const auto &i : elements())
        if (i.element == e)
            return i;
    return none;
}
const QStringList &InvoiceLayout::fontFaces()
{
    static const QStringList f;
    return f;
}
const QStringList &InvoiceLayout::printerTypes()
{
    static const QStringList p;
    return p;
}
std::pair<int, int> InvoiceLayout::factors(int)
{
    return {2, 1};
}
InvoiceLayout InvoiceLayout::defaults()
{
    return {};
}
InvoiceLayout InvoiceLayout::load(const QSqlDatabase &)
{
    return defaults();
}
void InvoiceLayout::save(const QSqlDatabase &) const {}
void InvoiceLayout::reset(const QSqlDatabase &) {}
int InvoiceLayout::linePitch() const
{
    return 25;
}
int InvoiceLayout::pointSize() const
{
    return 12;
}
QFont InvoiceLayout::printFont() const
{
    return QFont();
}

} // namespace zozir
