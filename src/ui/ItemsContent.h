#pragma once

#include <vector>

#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {

class ScrollHorizontalItem;
class TouchEvent;

/// Rows of item cells in a panel that scrolls down. In merge mode (a fight's drops) the items of one `pid`
/// share a cell, and the cells go by quality, highest first. Rows are made on demand and reused.
class ItemsContent : public ZScrollPanel {
public:
    /// With a list, it is shown at once in merge mode; without one, `minLine` empty rows stand ready.
    void construct(const Value& list, const Value& libObj, int num = 8, int minLine = 10,
                   bool isFightFin = false, double itemScale = 1, const Value& who = nullptr);
    void dispose() override;

    void showContent(const Value& list, bool isFightFin = false, const Value& who = nullptr);
    void setWidth(double width) override;

    int num = 8;
    int minLine = 10;
    double itemScale = 1;
    /// The character that taps act for: null the hero, else a partner's soul record.
    Value who;
    Value libObj;

private:
    Ref<ScrollHorizontalItem> takeRow();
    void clickHandle(const Event& event);
    static Value merged(const Value& list);

    /// Every row ever made, and those free for reuse.
    std::vector<Ref<ScrollHorizontalItem>> allShiCatch_;
    std::vector<Ref<ScrollHorizontalItem>> shiCatch_;
};

}  // namespace quorin
