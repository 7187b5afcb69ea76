/*
 * Lays items out in rows of `num` cells and passes taps on to the rows. `showContent` takes all
 * rows back, fills as many as the list needs through `takeRow`, and adds empty ones up to
 * `minLine`. `allShiCatch_` keeps the rows until disposal, while `shiCatch_` holds those still
 * free during a refill.
 */
#include "ui/ItemsContent.h"

#include <algorithm>
#include <ranges>

#include "platform/input/Touch.h"
#include "ui/ScrollHorizontalItem.h"

namespace quorin {

void ItemsContent::construct(const Value& list, const Value& lib, int cellsPerRow, int leastRows, bool,
                             double scale, const Value& character) {
    ZScrollPanel::construct(kVertical);
    libObj = lib;
    // At least 1, since `showContent` divides by it to find where a row begins.
    num = std::max(cellsPerRow, 1);
    minLine = leastRows;
    itemScale = scale;
    who = character;
    addEventListener(EVENT_SCROLL_PANEL_CLICK, bind(&ItemsContent::clickHandle));
    if (list.isPresent()) {
        showContent(list, true, who);
        return;
    }
    while (numChildren() < minLine) addChild(takeRow());
}

// Goes from the end of the list to its start: the pids 7, 9, 7, with no `num` given, become 7 with
// a count of 2 and 9 with 1. An entry without a `pid` gets a cell of its own.
Value ItemsContent::merged(const Value& list) {
    Value taken = Value::list();
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value entry = list[i];
        bool isCounted = false;
        for (const Value& each : taken.items()) {
            if (entry.opt("pid").isPresent() && each.opt("pid").equals(entry["pid"])) {
                each.set("num", each["num"].toNumber() + 1);
                isCounted = true;
                break;
            }
        }
        if (isCounted) continue;
        // The count is written into a copy, so the caller's entry keeps its own `num`.
        const Value copy = entry.shallowCopy();
        if (copy.opt("num").isAbsent()) copy.set("num", 1);
        taken.push(copy);
    }
    std::vector<Value> sorted;
    for (const Value& entry : taken.items()) sorted.push_back(entry);
    // The sort is stable, so items of equal quality stay in the order in which they were taken.
    std::ranges::stable_sort(sorted, std::ranges::greater{},
                             [](const Value& entry) { return entry.opt("quality").toNumber(); });
    Value result = Value::list();
    for (const Value& entry : sorted) result.push(entry);
    return result;
}

void ItemsContent::showContent(const Value& list, bool isFightFin, const Value& character) {
    if (isDisposed()) return;
    who = character;
    shiCatch_.clear();
    for (const auto& row : allShiCatch_) shiCatch_.push_back(row);
    // The rows have to outlive this call, as `takeRow` hands the same objects out again.
    clear(false);

    const Value shown = isFightFin ? merged(list) : list;
    Ref<ScrollHorizontalItem> row;
    for (int i = 0; i < shown.size(); ++i) {
        // With 8 cells to a row, 20 items open rows at 0, 8 and 16, and a `minLine` of 10 then
        // adds seven empty ones.
        if (i % num == 0) {
            row = takeRow();
            addChild(row);
        }
        row->add(shown[i], who);
    }
    while (numChildren() < minLine) addChild(takeRow());
}

Ref<ScrollHorizontalItem> ItemsContent::takeRow() {
    if (!shiCatch_.empty()) {
        const auto row = shiCatch_.front();
        shiCatch_.erase(shiCatch_.begin());
        row->init();
        row->setWidth(width());
        return row;
    }
    const auto row = make<ScrollHorizontalItem>(libObj, num, itemScale);
    row->setWidth(width());
    allShiCatch_.push_back(row);
    return row;
}

void ItemsContent::clickHandle(const Event& event) {
    const auto touch = event.data.as<Touch>();
    if (!touch) return;
    for (const auto& item : items() | std::views::reverse) {
        const auto row = item.as<ScrollHorizontalItem>();
        if (row && row->checkClick(touch)) return;
    }
}

void ItemsContent::setWidth(double width) {
    ZScrollPanel::setWidth(width);
    for (const auto& row : allShiCatch_) row->setWidth(width);
}

void ItemsContent::dispose() {
    // Goes by the full list, because a row that is off the panel at this time is not among its
    // children.
    for (const auto& row : std::exchange(allShiCatch_, {})) row->dispose();
    shiCatch_.clear();
    ZScrollPanel::dispose();
}

}  // namespace quorin
