#include "game/ui/ZUI.h"

#include "runtime/Guard.h"

namespace quorin {

void ZUI::construct(const Value& libObj, std::string_view mcName, bool isInSkeleton, double set_libScale,
                    bool set_blendMode, const Ref<ZClip>& parentZM) {
    notBuilt("ZUI::construct");
    ZClip::construct(libObj, mcName,
                     {.isInSkeleton = isInSkeleton,
                      .set_blendMode = set_blendMode,
                      .set_libScale = set_libScale,
                      .parentZM = parentZM});
}

}  // namespace quorin
