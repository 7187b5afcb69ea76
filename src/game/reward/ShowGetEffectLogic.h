#pragma once

#include <optional>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

/// Flies gains across the screen as coins, numbers and icons: the rewards of mail, dispatches, stage screens
/// and purchases, which the player record holds already.
class ShowGetEffectLogic : public Object {
public:
    static Ref<ShowGetEffectLogic> instance;
    static Ref<ShowGetEffectLogic> getInstance();

    void construct();
    /// From `p` to `tp` on the display root. A NaN `exp` shows no experience. With `isFightGet`, an item
    /// shows once for each of its count. During a pause only the last call waits, to be shown after it.
    void showGetEffect(Point p, int money, int diamond, double exp, const Value& parr,
                       std::optional<Point> tp = {}, bool isFightGet = true);
    void dispose() override;

private:
    struct Call {
        Point p;
        int money = 0;
        int diamond = 0;
        double exp = 0;
        Value parr;
        std::optional<Point> tp;
        bool isFightGet = true;
    };

    void show(const Call& call);
    void pauseModified();

    std::optional<Call> waiting_;
    bool isListening_ = false;
};

}  // namespace quorin
