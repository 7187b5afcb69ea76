#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// "Wink": an actor's teleport, which leaves afterimages on its way.
class WinkMoveLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// True when the teleport starts. `finRet` is called at its end.
    bool start(double toX, int line, const Function& finRet = {}, int type = 0);
};

}  // namespace quorin
