/*
 * Each entry point passes its own qualified name to `notBuilt`; should that call return, the two
 * that have a result give back an empty `Value`.
 */
#include "kiv/logic/UIShowBuyLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void UIShowBuyLogic::getBuyContent(const Value&, const Function&, const Value&, bool, const Value&) {
    notBuilt("UIShowBuyLogic::getBuyContent");
}

Value UIShowBuyLogic::getLabelObj(const Value&, const Value&, const Value&) {
    notBuilt("UIShowBuyLogic::getLabelObj");
    return {};
}

Value UIShowBuyLogic::buyRet(const Value&, int, const Value&) {
    notBuilt("UIShowBuyLogic::buyRet");
    return {};
}

}  // namespace quorin
