#pragma once

#include <QString>
#include <array>

namespace zozir {

// The position-dependent character shifts that keep dealer texts out of plain sight in the
// settings row. Each character is moved forward by the offset of its position (positions
// past the eighth use the eighth offset); reading moves it back. The shift runs over the
// Unicode scalar values (surrogates skipped), so every text, emoji included, stays valid.
// SQLite does not keep U+FFFE and U+FFFF (it reads them back as U+FFFD) nor a leading U+FEFF
// or U+FFFE (a byte-order mark to it), so a shift that lands on one of them goes on once more:
// the stored text never holds them, and every text the database can hold reads back exactly
// after a trip through it. Texts stored before read as they did, except those whose plain
// text held one of those characters where the database cannot keep it.
class Obscure
{
public:
    using Offsets = std::array<int, 8>;

    // Dealer name, telephone, contact person, customer number.
    static QString dealerHide(const QString &plain);
    static QString dealerShow(const QString &stored);
    // Dealer code, e-mail settings, remote message-server account.
    static QString accountHide(const QString &plain);
    static QString accountShow(const QString &stored);

    static QString shift(const QString &text, const Offsets &offsets, int direction);

    static const Offsets DealerOffsets;
    static const Offsets AccountOffsets;
};

} // namespace zozir
