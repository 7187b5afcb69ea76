#include "tooles/assets/ZAssetManager.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ZAssetManager> ZAssetManager::instance;

Ref<ZAssetManager> ZAssetManager::getInstance() {
    if (!instance) instance = make<ZAssetManager>();
    return instance;
}

void ZAssetManager::construct() {}

Value ZAssetManager::readJson(std::string_view, bool) {
    notBuilt("ZAssetManager::readJson");
    return nullptr;
}

}  // namespace quorin
