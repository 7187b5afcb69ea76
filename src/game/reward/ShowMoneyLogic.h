#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class ZGameSprite;

/// Coins that fly from a display.
class ShowMoneyLogic : public Object {
public:
    static void show(const Ref<DisplayObject>& d, int money, const Ref<ZGameSprite>& actor = {});
};

}  // namespace quorin
