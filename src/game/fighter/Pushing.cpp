#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// Fighters of one lane push their bodies out of each other and out of the scene's push borders.

namespace quorin {

void BasicPerson::checkBorder(double, bool, double, const Ref<ZGameSprite>&) {
    notBuilt("BasicPerson::checkBorder");
}

Value BasicPerson::getRejectArea() const {
    notBuilt("BasicPerson::getRejectArea");
    return {};
}

double BasicPerson::areaX() const {
    notBuilt("BasicPerson::areaX");
    return x();
}

bool BasicPerson::moveToX(double x, double time, const Ref<ZGameSprite>& checkUser, bool isCheckPush) {
    notBuilt("BasicPerson::moveToX");
    return ZGameSprite::moveToX(x, time, checkUser, isCheckPush);
}

void BasicPerson::borderHandle(const Event&) {
    notBuilt("BasicPerson::borderHandle");
}

Value BasicPerson::borderArea() const {
    return {};
}

}  // namespace quorin
