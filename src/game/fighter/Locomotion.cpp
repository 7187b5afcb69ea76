#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// A fighter's locomotion from the held keys, the end of its labels, jumps, stun and player control.

namespace quorin {

struct BasicPerson::Locomotion : FighterFacet {
    using FighterFacet::FighterFacet;
};

void BasicPerson::enterFrameHandle() {
    notBuilt("BasicPerson::enterFrameHandle");
    ZGameSprite::enterFrameHandle();
}

void BasicPerson::wait(bool, bool) {
    notBuilt("BasicPerson::wait");
}

bool BasicPerson::frameComplete(std::string label) {
    notBuilt("BasicPerson::frameComplete");
    return ZGameSprite::frameComplete(std::move(label));
}

bool BasicPerson::isJumpEnable() {
    notBuilt("BasicPerson::isJumpEnable");
    return false;
}

void BasicPerson::doubleJump() {
    notBuilt("BasicPerson::doubleJump");
}

void BasicPerson::xuanyun(double) {
    notBuilt("BasicPerson::xuanyun");
}

void BasicPerson::xuanyunFin() {
    notBuilt("BasicPerson::xuanyunFin");
}

void BasicPerson::contralStart(const Value&, int) {
    notBuilt("BasicPerson::contralStart");
}

void BasicPerson::contralStop(bool) {
    notBuilt("BasicPerson::contralStop");
}

bool BasicPerson::isContralStop() const {
    notBuilt("BasicPerson::isContralStop");
    return true;
}

bool BasicPerson::checkFangyu() {
    return false;
}

void BasicPerson::jumpLogic() {}

void BasicPerson::airWait() {}

void BasicPerson::groundWait(bool, bool) {}

bool BasicPerson::endRules(const std::string&) {
    return false;
}

}  // namespace quorin
