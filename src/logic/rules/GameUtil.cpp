/*
 * Gives callers fixed, neutral answers: true for the conditions, null for a skill object, the
 * unchanged text for a dialogue and "device" for the device id. Apart from checkSkillCon, which
 * answers without a word, these functions report their own name through notBuilt when they run.
 * Their arguments decide nothing, and no state is kept between calls.
 */
#include "logic/rules/GameUtil.h"

#include "runtime/Guard.h"

namespace quorin::GameUtil {

// The report belongs to the returned function, so it comes when a condition is checked and not
// when the function is fetched.
Function checkConByName() {
    return [] {
        notBuilt("GameUtil::checkCon");
        return true;
    };
}

std::string formatTalkContent(std::string_view text, const Value&) {
    notBuilt("GameUtil::formatTalkContent");
    return std::string(text);
}

void formatEatObj(std::string_view, const Value&) {
    notBuilt("GameUtil::formatEatObj");
}

Value getSkillObject(const Value&) {
    notBuilt("GameUtil::getSkillObject");
    return nullptr;
}

bool checkSkillCon(const Value&, const Value&, const Value&) {
    return true;
}

void addUIStateModifyListener(const Function&) {
    notBuilt("GameUtil::addUIStateModifyListener");
}

void removeUIStateModifyListener(const Function&) {
    notBuilt("GameUtil::removeUIStateModifyListener");
}

bool checkIsHold() {
    notBuilt("GameUtil::checkIsHold");
    return false;
}

void playWeather(std::string_view) {
    notBuilt("GameUtil::playWeather");
}

void addInitLoad(std::string_view, std::string_view, const MaybeText&, bool) {
    notBuilt("GameUtil::addInitLoad");
}

void addInitFun(const Function&) {
    notBuilt("GameUtil::addInitFun");
}

void removeInitFun(const Function&) {
    notBuilt("GameUtil::removeInitFun");
}

void learnSkill(const Value&) {
    notBuilt("GameUtil::learnSkill");
}

std::string getLocalIMEI() {
    notBuilt("GameUtil::getLocalIMEI");
    return "device";
}

}  // namespace quorin::GameUtil
