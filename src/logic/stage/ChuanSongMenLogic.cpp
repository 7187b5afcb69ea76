#include "logic/stage/ChuanSongMenLogic.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<ChuanSongMenLogic> ChuanSongMenLogic::instance;

Ref<ChuanSongMenLogic> ChuanSongMenLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ChuanSongMenLogic::show() {
    notBuilt("ChuanSongMenLogic::show");
}

void ChuanSongMenLogic::start() {
    notBuilt("ChuanSongMenLogic::start");
}

void ChuanSongMenLogic::stop() {
    notBuilt("ChuanSongMenLogic::stop");
}

void ChuanSongMenLogic::startByID(std::string_view) {
    notBuilt("ChuanSongMenLogic::startByID");
}

void ChuanSongMenLogic::outL() {
    notBuilt("ChuanSongMenLogic::outL");
}

void ChuanSongMenLogic::outR() {
    notBuilt("ChuanSongMenLogic::outR");
}

bool ChuanSongMenLogic::checkSceneIDFin(std::string_view) const {
    notBuilt("ChuanSongMenLogic::checkSceneIDFin");
    return false;
}

void ChuanSongMenLogic::dispose() {
    Util::releaseInstance(instance, this);
    csm = nullptr;
    Object::dispose();
}

}  // namespace quorin
