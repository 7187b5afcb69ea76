/*
 * Replaces the child list with a map from names to displays, so adding and finding children touch
 * only that map.
 */
#include "movie/display/VirtualDisplay.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<VirtualDisplay, Sprite>("movie.display.VirtualDisplay").constructor<>();

}  // namespace

Ref<DisplayObject> VirtualDisplay::addChild(const Ref<DisplayObject>& child) {
    // The key is the child's name at this moment; a later renaming is not followed.
    return byName_[child->name] = child;
}

Ref<DisplayObject> VirtualDisplay::getChildByName(std::string_view childName) const {
    const auto found = byName_.find(childName);
    return found == byName_.end() ? nullptr : found->second;
}

void VirtualDisplay::dispose() {
    byName_.clear();
    Sprite::dispose();
}

}  // namespace quorin
