#include "game/plugin/story/manager/StoryManager.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The manager's life: construction and resume, the init pass, the step, holds, skip, progress, the normal
// end, disposal and the scene change.

namespace quorin {
namespace {

using C = StoryManager;

const auto kMembers = defineClass<C>(C::kQualifiedName)
                          .method("isHold", &C::isHold)
                          .method("getIsInit", &C::getIsInit)
                          .method("init", &C::init)
                          .method("start", &C::start, {{}, {}})
                          .method("skip", &C::skip)
                          .method("dispose", &C::dispose)
                          .method("nextCG", &C::nextCG)
                          .property("missionStoryID", [](C& story) { return Value(story.missionStoryID); })
                          .property("skipType", [](C& story) { return Value(story.skipType); });

}  // namespace

void StoryManager::construct(const Value& arr, const Value& mo) {
    dataObj = arr;
    missionObj = mo;
    notBuilt("StoryManager::construct");
}

void StoryManager::init() {
    notBuilt("StoryManager::init");
}

void StoryManager::start(const Function& finRet, const Value& argas) {
    callBack_ = finRet;
    callBackArgas_ = argas;
    notBuilt("StoryManager::start");
}

void StoryManager::skip() {
    notBuilt("StoryManager::skip");
}

void StoryManager::dispose() {
    notBuilt("StoryManager::dispose");
    Object::dispose();
}

void StoryManager::nextCG() {
    notBuilt("StoryManager::nextCG");
}

void StoryManager::emptyNext() {
    notBuilt("StoryManager::emptyNext");
}

void StoryManager::nextLogic() {
    notBuilt("StoryManager::nextLogic");
}

void StoryManager::checkNextHold() {
    notBuilt("StoryManager::checkNextHold");
}

void StoryManager::save() {
    notBuilt("StoryManager::save");
}

void StoryManager::cb() {
    notBuilt("StoryManager::cb");
}

void StoryManager::clearPop() {
    notBuilt("StoryManager::clearPop");
}

void StoryManager::removeMaskQ() {
    notBuilt("StoryManager::removeMaskQ");
}

void StoryManager::outStart() {
    notBuilt("StoryManager::outStart");
}

void StoryManager::turnStageHandle() {
    notBuilt("StoryManager::turnStageHandle");
}

bool StoryManager::checkIsInitFin(const Value&) {
    notBuilt("StoryManager::checkIsInitFin");
    return false;
}

void StoryManager::takeHold() {
    notBuilt("StoryManager::takeHold");
}

void StoryManager::releaseHold(bool, bool) {
    notBuilt("StoryManager::releaseHold");
}

}  // namespace quorin
