/*
 * Keeps one shared stage builder, which getInstance creates on its first call and hands out again
 * afterwards.
 */
#include "logic/stage/ShowStageLogic.h"

#include "runtime/Guard.h"

namespace quorin {

// Null until getInstance has run, so code that reads it directly must allow for null.
Ref<ShowStageLogic> ShowStageLogic::instance;

Ref<ShowStageLogic> ShowStageLogic::getInstance() {
    if (!instance) instance = make<ShowStageLogic>();
    return instance;
}

Value ShowStageLogic::getNPCByName(std::string_view) {
    notBuilt("ShowStageLogic::getNPCByName");
    return {};
}

Value ShowStageLogic::getNPCObject(std::string_view) {
    notBuilt("ShowStageLogic::getNPCObject");
    return {};
}

void ShowStageLogic::flush() {
    notBuilt("ShowStageLogic::flush");
}

void ShowStageLogic::addFollower(const Value&) {
    notBuilt("ShowStageLogic::addFollower");
}

}  // namespace quorin
