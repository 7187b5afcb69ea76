#include "logic/story/StoryLogic.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

// The host's lists: who holds the player's control, and what the skip button skips.

namespace quorin {
namespace {

using C = StoryLogic;

const auto kClass = defineClass<C, EventDispatcher>("logic.StoryLogic")
                        .constant("EVENT_HOLD_MODIFY", C::EVENT_HOLD_MODIFY)
                        .constant("EVENT_SKIP_MODIFY", C::EVENT_SKIP_MODIFY)
                        .constant("EVENT_FIN_STATE_MODIFY", C::EVENT_FIN_STATE_MODIFY)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticFunction("getLoadArr", C::getLoadArr, {{}, {}, {}})
                        .field("startMO", &C::startMO)
                        .method("addHold", &C::addHold)
                        .method("removeHold", &C::removeHold)
                        .method("clearHold", &C::clearHold)
                        .method("checkIsHold", &C::checkIsHold, {{}})
                        .method("addSkipObj", &C::addSkipObj)
                        .method("removeSkipObj", &C::removeSkipObj)
                        .method("checkIsSkip", &C::checkIsSkip)
                        .method("skip", &C::skip)
                        .method("showStoryId", &C::showStoryId, {{}, {}, {}, true})
                        .method("storyIsPlaying", &C::storyIsPlaying)
                        .method("init", &C::init, {{}, {}})
                        .method("start", &C::start, {{}, {}, {}, false})
                        .method("storyDispose", &C::storyDispose, {{}})
                        .method("checkIsFin", &C::checkIsFin)
                        .method("disposeAll", &C::disposeAll);

}  // namespace

Ref<StoryLogic> StoryLogic::instance;

Ref<StoryLogic> StoryLogic::getInstance() {
    return Util::managedInstance(instance);
}

void StoryLogic::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void StoryLogic::addHold(const Value&) {
    notBuilt("StoryLogic::addHold");
}

void StoryLogic::removeHold(const Value&) {
    notBuilt("StoryLogic::removeHold");
}

void StoryLogic::clearHold() {
    notBuilt("StoryLogic::clearHold");
}

bool StoryLogic::checkIsHold(const Value&) const {
    notBuilt("StoryLogic::checkIsHold");
    return false;
}

void StoryLogic::addSkipObj(const Value&) {
    notBuilt("StoryLogic::addSkipObj");
}

void StoryLogic::removeSkipObj(const Value&) {
    notBuilt("StoryLogic::removeSkipObj");
}

bool StoryLogic::checkIsSkip() const {
    notBuilt("StoryLogic::checkIsSkip");
    return false;
}

void StoryLogic::skip() {
    notBuilt("StoryLogic::skip");
}

}  // namespace quorin
