#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

/// Flies gains across the screen as coins, numbers and icons.
class ShowGetEffectLogic : public Object {
public:
    static Ref<ShowGetEffectLogic> instance;
    static Ref<ShowGetEffectLogic> getInstance();

    void showGetEffect(Point p, int money, int diamond, double exp, const Value& parr,
                       std::optional<Point> tp = {}, bool isFightGet = true);
};

}  // namespace quorin
