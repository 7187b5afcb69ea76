#include "game/plugin/story/manager/StoryManager.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/Guard.h"

// Names and position texts of story rows turned into displays, x values, lanes and heights, and small
// helpers for keys, partners, reward lists and camera zooms.

namespace quorin {

Ref<DisplayObject> StoryManager::getNameDisplay(std::string_view) {
    notBuilt("StoryManager::getNameDisplay");
    return nullptr;
}

double StoryManager::getZgsX(const Value&, const Ref<ZGameSprite>&, bool) {
    notBuilt("StoryManager::getZgsX");
    return kNaN;
}

Value StoryManager::getYByStr(const Value&) {
    notBuilt("StoryManager::getYByStr");
    return {};
}

void StoryManager::initZGSY(const Value&, const Ref<ZGameSprite>&) {
    notBuilt("StoryManager::initZGSY");
}

void StoryManager::keyContral(const Ref<ZGameSprite>&, std::string_view, bool) {
    notBuilt("StoryManager::keyContral");
}

void StoryManager::modifySoulX(double, int) {
    notBuilt("StoryManager::modifySoulX");
}

Value StoryManager::addString(std::string_view) {
    notBuilt("StoryManager::addString");
    return {};
}

void StoryManager::cameraScaleUpdate(const Ref<ZGameSprite>&) {
    notBuilt("StoryManager::cameraScaleUpdate");
}

}  // namespace quorin
