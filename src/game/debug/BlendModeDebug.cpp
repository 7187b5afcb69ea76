#include "game/debug/BlendModeDebug.h"

#include "runtime/Guard.h"

namespace quorin {

void BlendModeDebug::debug(const Ref<DisplayObject>&, const Ref<DisplayObject>&) {
    notBuilt("BlendModeDebug::debug");
}

}  // namespace quorin
