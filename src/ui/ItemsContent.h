#pragma once

#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {

/// Rows of item icons in a scroll panel. In settlement form the items of one `pid` share a slot, and the
/// slots go by quality, highest first.
class ItemsContent : public ZScrollPanel {
public:
    void construct(const Value& items, const Value& libObj, int num = 8, int minLine = 10,
                   bool isJieSuan = false, const Value& options = nullptr);
};

}  // namespace quorin
