/*
 * Keeps two lists of script values, the holders of control and the skippable stories, and tells
 * listeners when either turns from empty to filled or back. An entry is in a list at most once, so
 * a single removal takes it out however often it was added. Ending a hold also ends the right to
 * be skipped, so `removeHold` goes through `removeSkipObj` first. `clearHold` and `skip` walk a
 * copy, because the calls they make change the lists.
 */
#include "logic/story/StoryLogic.h"

#include <algorithm>

#include "game/talk/LargeTalk.h"
#include "game/talk/Skip.h"
#include "logic/talk/ShowTalkLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

// The host's lists: who holds the player's control, and what the skip button skips.

namespace quorin {
namespace {

using C = StoryLogic;

// A member pointer carries no C++ default arguments, so the braces repeat those of the header; a
// default changed there has to be changed here too.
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

namespace {

bool isIn(const std::vector<Value>& list, const Value& o) {
    return std::ranges::any_of(list, [&](const Value& entry) { return entry.same(o); });
}

// Tells whether anything was removed, so that a caller can tell a list it has just emptied from
// one that was empty before.
bool erase(std::vector<Value>& list, const Value& o) {
    return std::erase_if(list, [&](const Value& entry) { return entry.same(o); }) > 0;
}

}  // namespace

void StoryLogic::addHold(const Value& o) {
    if (isIn(holdV_, o)) return;

    holdV_.push_back(o);
    // The holder is listed first, so the ending talk already sees the game held.
    if (const auto talk = ShowTalkLogic::instance; talk && talk->isTalking) talk->talkFin();
    // With A and then B added, only A raises the event.
    if (holdV_.size() == 1) dispatchEventWith(EVENT_HOLD_MODIFY);
}

// With A and B holding, removing A is silent; removing B closes the talk box and raises the event.
// An `o` that does not hold changes nothing beyond the skip list.
void StoryLogic::removeHold(const Value& o) {
    removeSkipObj(o);
    if (!erase(holdV_, o) || !holdV_.empty()) return;

    guard("LargeTalkCloseErr:", [] {
        if (const auto box = LargeTalk::instance) box->close();
    });
    // Guarded apart from the box, so that listeners hear of the release even when closing the box
    // fails.
    guard("EVENT_HOLD_MODIFYErr:", [this] { dispatchEventWith(EVENT_HOLD_MODIFY); });
}

void StoryLogic::clearHold() {
    const std::vector<Value> holders = holdV_;
    // Newest first. A holder that has gone meanwhile is no longer found and is passed over, and
    // one added during the walk stays, since it is not in the copy.
    for (auto i = holders.size(); i-- > 0;) removeHold(holders[i]);
}

bool StoryLogic::checkIsHold(const Value& o) const {
    return o.isAbsent() ? !holdV_.empty() : isIn(holdV_, o);
}

void StoryLogic::addSkipObj(const Value& o) {
    if (isIn(skipV_, o)) return;

    skipV_.push_back(o);
    if (skipV_.size() != 1) return;
    // The button is created on first use and shown before listeners are told; removal only hides
    // one that exists.
    Skip::getInstance()->show();
    dispatchEventWith(EVENT_SKIP_MODIFY);
}

void StoryLogic::removeSkipObj(const Value& o) {
    if (!erase(skipV_, o) || !skipV_.empty()) return;

    if (const auto button = Skip::instance) button->hidden();
    dispatchEventWith(EVENT_SKIP_MODIFY);
}

bool StoryLogic::checkIsSkip() const {
    return !skipV_.empty();
}

void StoryLogic::skip() {
    // A story that ends during its own skip leaves the list, and may take others with it.
    const std::vector<Value> skippables = skipV_;
    for (auto i = skippables.size(); i-- > 0;) {
        const Value& o = skippables[i];
        // With A, B and C listed, C is skipped first. If that also ends B, the check passes over B
        // and A is next. An error in one skip does not keep the others from theirs.
        if (isIn(skipV_, o)) guardQuietly([&] { o["skip"](); });
    }
}

}  // namespace quorin
