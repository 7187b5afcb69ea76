#include "game/plugin/story/manager/StoryManager.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/Guard.h"

// The waits that rows register: labels, action ends, walks, camera moves and views, bounds, deaths,
// fights and clears, scene switches and taps.

namespace quorin {

void StoryManager::addCheckLabelCatch(const Ref<ZGameSprite>&, const Value&, std::string_view) {
    notBuilt("StoryManager::addCheckLabelCatch");
}

void StoryManager::addCheckCompleteCatch(const Ref<ZGameSprite>&, const Value&, std::string_view) {
    notBuilt("StoryManager::addCheckCompleteCatch");
}

void StoryManager::checkInCamera(const Ref<DisplayObject>&, const Value&) {
    notBuilt("StoryManager::checkInCamera");
}

void StoryManager::checkFightFin() {
    notBuilt("StoryManager::checkFightFin");
}

void StoryManager::checkClearMoster(const Value&, double) {
    notBuilt("StoryManager::checkClearMoster");
}

void StoryManager::checkLabel(const Value&, std::string_view, const Ref<ZGameSprite>&) {
    notBuilt("StoryManager::checkLabel");
}

void StoryManager::delayCheckLabel(const Value&) {
    notBuilt("StoryManager::delayCheckLabel");
}

void StoryManager::checkLabelTimeout(const Ref<ZGameSprite>&, const Value&) {
    notBuilt("StoryManager::checkLabelTimeout");
}

void StoryManager::checkLabelComplete(const Event&, std::string_view) {
    notBuilt("StoryManager::checkLabelComplete");
}

void StoryManager::checkCompleteLabelTimeout(const Ref<ZGameSprite>&, const Value&) {
    notBuilt("StoryManager::checkCompleteLabelTimeout");
}

void StoryManager::checkDefaultWaitHandle(const Event&) {
    notBuilt("StoryManager::checkDefaultWaitHandle");
}

void StoryManager::frameCompleteHandle(const Event&) {
    notBuilt("StoryManager::frameCompleteHandle");
}

void StoryManager::moveFin(const Ref<ZGameSprite>&, const Value&) {
    notBuilt("StoryManager::moveFin");
}

void StoryManager::moveFinDispose(const Ref<ZGameSprite>&, const Value&) {
    notBuilt("StoryManager::moveFinDispose");
}

void StoryManager::cameraMoveFin(const Event&) {
    notBuilt("StoryManager::cameraMoveFin");
}

void StoryManager::cameraMoveFin2(const Event&) {
    notBuilt("StoryManager::cameraMoveFin2");
}

void StoryManager::cameraMoveHandle(const Event&) {
    notBuilt("StoryManager::cameraMoveHandle");
}

void StoryManager::autoCameraRet(const Value&, const Value&) {
    notBuilt("StoryManager::autoCameraRet");
}

void StoryManager::modifyHpHandle(const Event&) {
    notBuilt("StoryManager::modifyHpHandle");
}

void StoryManager::moveHandle(const Event&) {
    notBuilt("StoryManager::moveHandle");
}

void StoryManager::spriteMoveHandle(const Event&) {
    notBuilt("StoryManager::spriteMoveHandle");
}

void StoryManager::checkFrameHandle(const Event&) {
    notBuilt("StoryManager::checkFrameHandle");
}

void StoryManager::personAddHandle(const Event&, const Value&) {
    notBuilt("StoryManager::personAddHandle");
}

void StoryManager::propHandleNext(const Event&) {
    notBuilt("StoryManager::propHandleNext");
}

void StoryManager::delayListenerHandle(const Event&) {
    notBuilt("StoryManager::delayListenerHandle");
}

void StoryManager::dieNext(const Event&) {
    notBuilt("StoryManager::dieNext");
}

void StoryManager::disposeNext(const Event&) {
    notBuilt("StoryManager::disposeNext");
}

void StoryManager::delayCheckFightFin() {
    notBuilt("StoryManager::delayCheckFightFin");
}

void StoryManager::removeMosterListener() {
    notBuilt("StoryManager::removeMosterListener");
}

void StoryManager::clearMosterHandle(const Event&, const Value&) {
    notBuilt("StoryManager::clearMosterHandle");
}

bool StoryManager::turnStageCheckHandle(const MaybeText&) {
    notBuilt("StoryManager::turnStageCheckHandle");
    return false;
}

void StoryManager::clickNext(const Ref<ZGameSprite>&, const Ref<DisplayObject>&, const Value&) {
    notBuilt("StoryManager::clickNext");
}

}  // namespace quorin
