#include "game/plugin/story/ZGamePlugin.h"
#include "runtime/Guard.h"

// The one-time reward marks of stories, kept whole in the per-user store.

namespace quorin {

bool ZGamePlugin::isAddKey(const MaybeText&, std::string_view) {
    notBuilt("ZGamePlugin::isAddKey");
    return false;
}

void ZGamePlugin::addKey(const MaybeText&, std::string_view) {
    notBuilt("ZGamePlugin::addKey");
}

void ZGamePlugin::removeStoryID(const MaybeText&) {
    notBuilt("ZGamePlugin::removeStoryID");
}

}  // namespace quorin
