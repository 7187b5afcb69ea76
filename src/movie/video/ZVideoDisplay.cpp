#include "movie/video/ZVideoDisplay.h"

#include "movie/video/ZVideoImage.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZVideoDisplay, Sprite>("movie.ZVideoDisplay")
                        .constant("EVENT_INIT_FIN", ZVideoDisplay::EVENT_INIT_FIN)
                        .constant("EVENT_PLAY_COMPLETE", ZVideoDisplay::EVENT_PLAY_COMPLETE)
                        .constant("EVENT_DISPOSE", ZVideoDisplay::EVENT_DISPOSE)
                        .field("playCompleteDispose", &ZVideoDisplay::playCompleteDispose)
                        .field("isLoop", &ZVideoDisplay::isLoop)
                        .field("obj", &ZVideoDisplay::obj);

}  // namespace

void ZVideoDisplay::construct() {
    Util::addTurnStageDispose(this);
}

void ZVideoDisplay::dispose() {
    Util::removeTurnStageDispose(this);
    removeFromParent();
    obj = {};
    Util::disposeDisplay(std::exchange(image_, nullptr));
    isLoop = false;
    Sprite::dispose();
}

void ZVideoDisplay::playFromPath(std::string_view path) {
    if (isDisposed()) return;

    Util::disposeDisplay(std::exchange(image_, nullptr));
    image_ = addNew<ZVideoImage>();
    image_->addEventListener(EVENT_PLAY_COMPLETE, bind(&ZVideoDisplay::completeHandle));
    image_->addEventListener(EVENT_INIT_FIN, bind(&ZVideoDisplay::initFinHandle));
    image_->playFromPath(path);
    image_->setIsLoop(isLoop);
}

void ZVideoDisplay::initFinHandle() {
    dispatchEventWith(EVENT_INIT_FIN);
}

void ZVideoDisplay::completeHandle() {
    dispatchEventWith(EVENT_PLAY_COMPLETE);
    if (playCompleteDispose) dispose();
}

}  // namespace quorin
