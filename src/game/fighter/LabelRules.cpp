#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// The fighter's gate in front of the actor's label playback.

namespace quorin {

struct BasicPerson::LabelRules : FighterFacet {
    using FighterFacet::FighterFacet;
};

Value BasicPerson::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    notBuilt("BasicPerson::gotoPlayLabel");
    return ZGameSprite::gotoPlayLabel(std::move(label), isPlayToEnd, reverse);
}

bool BasicPerson::getIsExistLabel(Key label) const {
    notBuilt("BasicPerson::getIsExistLabel");
    return ZGameSprite::getIsExistLabel(label);
}

}  // namespace quorin
