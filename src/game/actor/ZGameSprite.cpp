#include "game/actor/ZGameSprite.h"

#include "runtime/Guard.h"

namespace quorin {

double ZGameSprite::jumpY() const {
    notBuilt("ZGameSprite::jumpY");
    return 0;
}

Ref<ZGameSprite> ZGameSprite::currHited() const {
    notBuilt("ZGameSprite::currHited");
    return nullptr;
}

double ZGameSprite::waitHeight() const {
    notBuilt("ZGameSprite::waitHeight");
    return kNaN;
}

void ZGameSprite::addEventListener2(Key, const Function&) {
    notBuilt("ZGameSprite::addEventListener2");
}

Ref<ZAI> ZGameSprite::getAi() {
    notBuilt("ZGameSprite::getAi");
    return nullptr;
}

void ZGameSprite::setIsCheckBorder(bool) {
    notBuilt("ZGameSprite::setIsCheckBorder");
}

void ZGameSprite::setFightData(const Value&) {
    notBuilt("ZGameSprite::setFightData");
}

void ZGameSprite::modifyHP(double, std::optional<Point>, double, const Value&, bool) {
    notBuilt("ZGameSprite::modifyHP");
}

bool ZGameSprite::isUnderAttack() const {
    notBuilt("ZGameSprite::isUnderAttack");
    return false;
}

void ZGameSprite::setIsNoUnderAttack(bool) {
    notBuilt("ZGameSprite::setIsNoUnderAttack");
}

int ZGameSprite::shadowType() const {
    notBuilt("ZGameSprite::shadowType");
    return 0;
}

void ZGameSprite::setShadowType(int) {
    notBuilt("ZGameSprite::setShadowType");
}

int ZGameSprite::line() const {
    notBuilt("ZGameSprite::line");
    return 1;
}

void ZGameSprite::assignLine(int) {
    notBuilt("ZGameSprite::assignLine");
}

void ZGameSprite::updateSkill(const Value&) {
    notBuilt("ZGameSprite::updateSkill");
}

void ZGameSprite::execBuffer(const Value&, bool) {
    notBuilt("ZGameSprite::execBuffer");
}

Value ZGameSprite::getBufferCatchObj() const {
    notBuilt("ZGameSprite::getBufferCatchObj");
    return nullptr;
}

int ZGameSprite::gameDirection() const {
    notBuilt("ZGameSprite::gameDirection");
    return 1;
}

void ZGameSprite::turnLeft(bool) {
    notBuilt("ZGameSprite::turnLeft");
}

void ZGameSprite::turnRight(bool) {
    notBuilt("ZGameSprite::turnRight");
}

void ZGameSprite::setWorld(const Ref<ZWorld>&) {
    notBuilt("ZGameSprite::setWorld");
}

void ZGameSprite::setJumpY(double) {
    notBuilt("ZGameSprite::setJumpY");
}

bool ZGameSprite::isFly() const {
    notBuilt("ZGameSprite::isFly");
    return false;
}

void ZGameSprite::fallFun(double, bool) {
    notBuilt("ZGameSprite::fallFun");
}

std::string ZGameSprite::group() const {
    notBuilt("ZGameSprite::group");
    return {};
}

void ZGameSprite::setGroup(std::string) {
    notBuilt("ZGameSprite::setGroup");
}

}  // namespace quorin
