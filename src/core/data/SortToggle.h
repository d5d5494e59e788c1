#pragma once

namespace zozir {

// Clicking a column title sorts the other way round from the last click, in any list of the
// program: one toggle for all of them.
class SortToggle
{
public:
    // The direction of this click (true = descending); the next click gets the other one.
    static bool next()
    {
        bool &descending = state();
        const bool now = descending;
        descending = !descending;
        return now;
    }
    static void reset() { state() = true; }

private:
    static bool &state()
    {
        static bool descending = true;
        return descending;
    }
};

} // namespace zozir
