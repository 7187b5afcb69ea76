#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// A skill's or an AI move's list of labels, played one after another.

namespace quorin {

struct BasicPerson::ActionQueue : FighterFacet {
    using FighterFacet::FighterFacet;
};

void BasicPerson::gotoPlayAct(std::string) {
    notBuilt("BasicPerson::gotoPlayAct");
}

void BasicPerson::startAct() {
    notBuilt("BasicPerson::startAct");
}

void BasicPerson::gotoPlayActFin() {
    notBuilt("BasicPerson::gotoPlayActFin");
}

bool BasicPerson::checkEndLabel(const std::string&, const Value&) const {
    notBuilt("BasicPerson::checkEndLabel");
    return false;
}

}  // namespace quorin
