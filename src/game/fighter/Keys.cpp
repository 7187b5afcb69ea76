#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// The virtual keys of a fighter and the recogniser that turns presses, holds and taps into skills.

namespace quorin {

struct BasicPerson::Keys : FighterFacet {
    using FighterFacet::FighterFacet;
};

bool BasicPerson::addKeyList(std::string, bool) {
    notBuilt("BasicPerson::addKeyList");
    return false;
}

void BasicPerson::key_up(bool) {
    notBuilt("BasicPerson::key_up");
}
void BasicPerson::key_down(bool) {
    notBuilt("BasicPerson::key_down");
}
void BasicPerson::key_left(bool) {
    notBuilt("BasicPerson::key_left");
}
void BasicPerson::key_right(bool) {
    notBuilt("BasicPerson::key_right");
}
void BasicPerson::key_a(bool) {
    notBuilt("BasicPerson::key_a");
}
void BasicPerson::key_b(bool) {
    notBuilt("BasicPerson::key_b");
}
void BasicPerson::key_c(bool) {
    notBuilt("BasicPerson::key_c");
}

bool BasicPerson::key_d(bool) {
    notBuilt("BasicPerson::key_d");
    return false;
}

void BasicPerson::key_x(bool) {
    notBuilt("BasicPerson::key_x");
}
void BasicPerson::key_y(bool) {
    notBuilt("BasicPerson::key_y");
}
void BasicPerson::key_z(bool) {
    notBuilt("BasicPerson::key_z");
}
void BasicPerson::key_u(bool) {
    notBuilt("BasicPerson::key_u");
}
void BasicPerson::key_i(bool) {
    notBuilt("BasicPerson::key_i");
}
void BasicPerson::key_o(bool) {
    notBuilt("BasicPerson::key_o");
}

Value BasicPerson::keyObj() const {
    notBuilt("BasicPerson::keyObj");
    return {};
}

void BasicPerson::setKeyObj(const Value&) {
    notBuilt("BasicPerson::keyObj");
}

void BasicPerson::keyUpLogic(std::string_view) {
    notBuilt("BasicPerson::keyUpLogic");
}

bool BasicPerson::checkAutoUnHold(const MaybeText&) const {
    notBuilt("BasicPerson::checkAutoUnHold");
    return false;
}

void BasicPerson::clickQishen() {
    notBuilt("BasicPerson::clickQishen");
}

void BasicPerson::skillPlay(std::string) {
    notBuilt("BasicPerson::skillPlay");
}

std::vector<Ref<ZGameSprite>> BasicPerson::checkBeitou() {
    notBuilt("BasicPerson::checkBeitou");
    return {};
}

bool BasicPerson::keyLogic(std::string_view, bool, std::string_view) {
    return false;
}

void BasicPerson::sideKey(int, bool) {}

void BasicPerson::keyModifyX(double) {}

bool BasicPerson::keyStart(size_t) {
    return false;
}

void BasicPerson::holdStart(const std::string&) {}

bool BasicPerson::keyEnd(size_t) {
    return false;
}

}  // namespace quorin
