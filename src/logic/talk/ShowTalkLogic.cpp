#include "logic/talk/ShowTalkLogic.h"

#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

// Starting, jumping and ending talks with NPCs.

namespace quorin {
namespace {

using C = ShowTalkLogic;

const auto kClass = defineClass<C, EventDispatcher>("logic.ShowTalkLogic")
                        .constant("EVENT_TALK_START", C::EVENT_TALK_START)
                        .constant("EVENT_TALK_END", C::EVENT_TALK_END)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("isTalking", &C::isTalking)
                        .field("currTalkObj", &C::currTalkObj)
                        .method("startTalk", &C::startTalk, {{}, {}})
                        .method("gotoTalkID", &C::gotoTalkID, {{}, {}, {}})
                        .method("gotoStoryID", &C::gotoStoryID, {{}, {}, {}, true})
                        .method("showTalkArr", &C::showTalkArr)
                        .method("talkFin", &C::talkFin, {false})
                        .method("checkShowTalkIco", &C::checkShowTalkIco, {{}, true})
                        .property("cancelCheckTalk", &C::cancelCheckTalk, &C::setCancelCheckTalk);

}  // namespace

Ref<ShowTalkLogic> ShowTalkLogic::instance;

Ref<ShowTalkLogic> ShowTalkLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowTalkLogic::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void ShowTalkLogic::construct() {
    notBuilt("ShowTalkLogic::construct");
}

void ShowTalkLogic::initLoad(const Value&, const Value&) {
    notBuilt("ShowTalkLogic::initLoad");
}

void ShowTalkLogic::init() {
    notBuilt("ShowTalkLogic::init");
}

void ShowTalkLogic::initNPCTalk(const Value&) {
    notBuilt("ShowTalkLogic::initNPCTalk");
}

void ShowTalkLogic::startTalk(const Ref<DisplayObject>&, const MaybeText&) {
    notBuilt("ShowTalkLogic::startTalk");
}

void ShowTalkLogic::gotoTalkID(std::string_view, const Function&, const Value&) {
    notBuilt("ShowTalkLogic::gotoTalkID");
}

void ShowTalkLogic::gotoStoryID(std::string_view, const Function&, const Value&, bool) {
    notBuilt("ShowTalkLogic::gotoStoryID");
}

void ShowTalkLogic::showTalkArr(const Value&) {
    notBuilt("ShowTalkLogic::showTalkArr");
}

void ShowTalkLogic::talkFin(bool) {
    notBuilt("ShowTalkLogic::talkFin");
}

}  // namespace quorin
