#include "logic/stage/ParseMosterLogic.h"
#include "runtime/Guard.h"

namespace quorin {

void ParseMosterLogic::initLoad(const Value&, const Value&, const Function& finRet, const Value& argas) {
    notBuilt("ParseMosterLogic::initLoad");
    if (finRet) finRet(argas);
}

void ParseMosterLogic::init() {
    notBuilt("ParseMosterLogic::init");
}

void ParseMosterLogic::start() {
    notBuilt("ParseMosterLogic::start");
}

void ParseMosterLogic::startMosterByID(std::string_view) {
    notBuilt("ParseMosterLogic::startMosterByID");
}

void ParseMosterLogic::removeByMosterID(std::string_view, const Value&) {
    notBuilt("ParseMosterLogic::removeByMosterID");
}

void ParseMosterLogic::showGo() {
    notBuilt("ParseMosterLogic::showGo");
}

Value ParseMosterLogic::getModelObj(std::string_view) {
    notBuilt("ParseMosterLogic::getModelObj");
    return nullptr;
}

void ParseMosterLogic::getModelArrByID(const Value&, const Function& finRet, const Value& argas) {
    notBuilt("ParseMosterLogic::getModelArrByID");
    if (finRet) finRet(argas);
}

MaybeText ParseMosterLogic::getRandBoss(std::string_view mosterID) {
    notBuilt("ParseMosterLogic::getRandBoss");
    return std::string(mosterID);
}

int ParseMosterLogic::mosterNum() const {
    notBuilt("ParseMosterLogic::mosterNum");
    return 0;
}

int ParseMosterLogic::getMosterNum(const Value&) const {
    notBuilt("ParseMosterLogic::getMosterNum");
    return 0;
}

}  // namespace quorin
