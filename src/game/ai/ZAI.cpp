#include "game/ai/ZAI.h"

#include "runtime/Guard.h"

namespace quorin {

void ZAI::start() {
    notBuilt("ZAI::start");
}

void ZAI::checkMoveObj(const Value&) {
    notBuilt("ZAI::checkMoveObj");
}

void ZAI::setIsFindTarget(bool) {
    notBuilt("ZAI::setIsFindTarget");
}

void ZAI::construct(const Ref<ZGameSprite>&) {
    notBuilt("ZAI::construct");
}

void ZAI::setAIModel(std::string_view) {
    notBuilt("ZAI::setAIModel");
}

void ZAI::setAction(std::string_view, std::string_view) {
    notBuilt("ZAI::setAction");
}

Ref<ZGameSprite> ZAI::getTarget() {
    notBuilt("ZAI::getTarget");
    return target;
}

void ZAI::stop() {
    notBuilt("ZAI::stop");
    isStart = false;
}

void ZAI::delayHitCheck(double) {
    notBuilt("ZAI::delayHitCheck");
}

void ZAI::moveToXY(double, double, const Function&, double) {
    notBuilt("ZAI::moveToXY");
}

void ZAI::setSkillCD(int) {
    notBuilt("ZAI::setSkillCD");
}

}  // namespace quorin
