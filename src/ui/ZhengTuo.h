#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// "Zhengtuo", breaking free: the prompt that asks a grabbed player to tap quickly until the fighter is free.
class ZhengTuo : public Object {
public:
    /// Null until made, and again after `dispose`.
    static inline Ref<ZhengTuo> instance;
    static Ref<ZhengTuo> getInstance();

    /// Opens the prompt for that fighter, or keeps it open.
    void show(const Ref<ZGameSprite>& fighter, int clickFinNum = 20);
    void hidden();
    void dispose() override;
};

}  // namespace quorin
