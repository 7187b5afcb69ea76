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

void ZAssetManager::addLoad(std::string_view, std::string_view, const Function&, const Value&, const Value&,
                            std::string_view, bool, int, int, bool, bool) {
    notBuilt("ZAssetManager::addLoad");
}

void ZAssetManager::loadStart() {
    notBuilt("ZAssetManager::loadStart");
}

void ZAssetManager::disposeAll(const Value&, bool) {
    notBuilt("ZAssetManager::disposeAll");
}

}  // namespace quorin
