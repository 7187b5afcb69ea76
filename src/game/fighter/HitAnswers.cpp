#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// The fighter's own answers to being stopped and hit: the stop watchdog, the attacker's side of guard and
// parry, the classic hit and grab reactions, and the overrides of landing, height and death.

namespace quorin {

struct BasicPerson::HitAnswers : FighterFacet {
    using FighterFacet::FighterFacet;
};

void BasicPerson::play() {
    notBuilt("BasicPerson::play");
    ZGameSprite::play();
}

void BasicPerson::stop(bool isStopChild) {
    notBuilt("BasicPerson::stop");
    ZGameSprite::stop(isStopChild);
}

bool BasicPerson::checkHitedObject(const Value& o, const Value& h_o, const Ref<ZGameSprite>& gs, int hitNum) {
    notBuilt("BasicPerson::checkHitedObject");
    return ZGameSprite::checkHitedObject(o, h_o, gs, hitNum);
}

void BasicPerson::hitLogic(const Value&, const Ref<ZGameSprite>&, Point, const Value&, bool, int, bool) {
    notBuilt("BasicPerson::hitLogic");
}

bool BasicPerson::past(const Value& pastObj, const Ref<ZGameSprite>& p_zgs) {
    notBuilt("BasicPerson::past");
    return ZGameSprite::past(pastObj, p_zgs);
}

void BasicPerson::onTouchFloor() {
    notBuilt("BasicPerson::onTouchFloor");
    ZGameSprite::onTouchFloor();
}

bool BasicPerson::checkHitFloorAction() {
    notBuilt("BasicPerson::checkHitFloorAction");
    ZGameSprite::checkHitFloorAction();
    return false;
}

void BasicPerson::setJumpY(double height) {
    notBuilt("BasicPerson::jumpY");
    ZGameSprite::setJumpY(height);
}

void BasicPerson::die() {
    notBuilt("BasicPerson::die");
    ZGameSprite::die();
}

void BasicPerson::turnToTarget() {
    notBuilt("BasicPerson::turnToTarget");
}

void BasicPerson::fightStartJumpLine() {
    notBuilt("BasicPerson::fightStartJumpLine");
}

void BasicPerson::hitFin(const Value&) {
    notBuilt("BasicPerson::hitFin");
}

void BasicPerson::disposeHitAnswers() {
    notBuilt("BasicPerson::disposeHitAnswers");
}

void BasicPerson::checkTurnDir() {
    notBuilt("BasicPerson::checkTurnDir");
}

void BasicPerson::checkHitGoto(const Value&) {
    notBuilt("BasicPerson::checkHitGoto");
}

}  // namespace quorin
