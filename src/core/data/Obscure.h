#pragma once

#include <QString>
#include <array>

namespace zozir {

// The position-dependent character shifts that keep dealer texts out of plain sight in the
// settings row. Each character is moved forward by the offset of its position (positions
// past the eighth use the eighth offset); reading moves it back. The shift runs over the
// Unicode scalar values (surrogates skipped), so every text, emoji included, comes back
// unchanged and every shifted text is still valid UTF-8 in the database.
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
