#pragma once

#include <string>

#include "runtime/Value.h"

namespace quorin {

/// The stock of a shop for the current player, without a screen: one row drawn at random per box of the
/// shop's table, kept under shop name + "_prop" until the shop's next refresh moment, taken from as it is
/// bought, and a box drawn anew from its pool when it runs empty. Designer scripts and other modules reach
/// it through the shared function table.
class UIShowBuyLogic {
public:
    /// Delivers the shop's record to `getRet(record, argas...)`: the stored one while valid, else a fresh
    /// drawing; null when the server copy cannot be fetched.
    static void getBuyContent(const Value& buyName, const Function& getRet, const Value& argas = nullptr,
                              bool isFlush = false, const Value& job = nullptr);
    /// The tab record of `label`, drawn first if this stock has not drawn it; null without such a tab.
    static Value getLabelObj(const Value& label, const Value& obj = nullptr, const Value& cs = nullptr);
    /// Takes `num` from a cell and saves; gives the cell drawn in its place, or null.
    static Value buyRet(const Value& boxID, int num, const Value& labelObj = nullptr,
                        const Value& obj = nullptr, const Value& buyName = nullptr,
                        const Value& cs = nullptr);
    /// Draws the request anew, saves and delivers it.
    static void flush(const Value& cs = nullptr);
    /// The name of the tab whose record in `obj` is `labelObj`, or null.
    static Value getCurrLabel(const Value& obj, const Value& labelObj);

    /// Draws one cell from candidate rows, restored from the box's rows of the table; null when none is left.
    /// `setsDefaultNum` gives a cell without a limit 99 (not in an equipment shop).
    static Value drawCell(const Value& list, const Value& boxRows, const Value& shopType,
                          bool setsDefaultNum = true);

    /// The shop's table, else its per-job table (then `type` becomes "1"), kept per shop name and job.
    static Value findTable(const Value& buyName, const Value& job, Value& type);
    /// The first row of the shop's refresh schedule; absent without one.
    static Value scheduleRow(const Value& buyName);
    /// Moves a stored record's `timeout` to a changed schedule, then tells whether the clock has reached it.
    static bool checkExpiry(const Value& obj, const Value& schedule);

    /// Forgets the request, the records handed out and the tables found.
    static void reset();
};

}  // namespace quorin
