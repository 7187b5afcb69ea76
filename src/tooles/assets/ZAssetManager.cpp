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

Value ZAssetManager::getLibObj(std::string_view, bool) {
    notBuilt("ZAssetManager::getLibObj");
    return nullptr;
}

void ZAssetManager::unMcObject(const Value&) {
    notBuilt("ZAssetManager::unMcObject");
}

Value ZAssetManager::getFrameMovieObject(const Value& o, int) {
    notBuilt("ZAssetManager::getFrameMovieObject");
    return o;
}

}  // namespace quorin
