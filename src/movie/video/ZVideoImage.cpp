#include "movie/video/ZVideoImage.h"

#include "movie/video/VideoSource.h"
#include "movie/video/ZVideoDisplay.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "platform/video/VideoStream.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {

std::vector<Ref<VideoStream>> ZVideoImage::videoDispose;

namespace {

constexpr double kShowDelayMs = 300;
/// A looping video goes back this long before its end, so it is cut with a second to spare.
constexpr double kLoopLeadSeconds = 1;
constexpr double kLeastSeekGapMs = 1000;

// It opens whatever file or address it is given, so scripts can steer a video but not start one.
const auto kClass = defineClass<ZVideoImage, Sprite>("movie.ZVideoImage")
                        .field("obj", &ZVideoImage::obj)
                        .property("isStop", &ZVideoImage::isStop)
                        .property("isLoop", &ZVideoImage::isLoop, &ZVideoImage::setIsLoop)
                        .method("stop", &ZVideoImage::stop)
                        .method("play", &ZVideoImage::play);

}  // namespace

void ZVideoImage::closeStreams() {
    const auto streams = std::exchange(videoDispose, {});
    for (auto stream = streams.rbegin(); stream != streams.rend(); ++stream) {
        guardQuietly([&] { (*stream)->dispose(); });
    }
}

void ZVideoImage::construct() {
    setBlendMode(BlendMode::NONE);
    setTouchable(false);
    Util::addTurnStageDispose(this);
}

void ZVideoImage::dispose() {
    if (isDisposed()) return;
    Object::dispose();

    Util::removeTurnStageDispose(this);
    removeFromParent();
    AnimationClock::remove(this);
    guard("ZVideoImage1:", [&] { closeStream(); });
    guard("ZVideoImage2:", [&] { dispatchEventWith(ZVideoDisplay::EVENT_DISPOSE); });
    obj = {};
    Sprite::dispose();
}

void ZVideoImage::playFromPath(std::string_view path) {
    if (isDisposed()) return;

    closeStream();
    path_ = VideoSource::of(path);
    stream_ = make<VideoStream>();
    videoDispose.push_back(stream_);
    stream_->addEventListener(VideoStream::EVENT_START, bind(&ZVideoImage::startHandle));
    stream_->addEventListener(VideoStream::EVENT_NOT_FOUND, bind(&ZVideoImage::notFoundHandle));
    stream_->addEventListener(VideoStream::EVENT_COMPLETE, bind(&ZVideoImage::completeHandle));
    stream_->play(path_);
}

void ZVideoImage::stop() {
    isStop_ = true;
    if (stream_) stream_->pause();
}

void ZVideoImage::play() {
    isStop_ = false;
    if (stream_) stream_->resume();
}

void ZVideoImage::setIsLoop(bool isLoop) {
    isLoop_ = isLoop;
    if (isLoop && !isDisposed()) {
        AnimationClock::add(this);
    } else {
        AnimationClock::remove(this);
    }
}

void ZVideoImage::advanceTime(double) {
    if (!stream_ || stream_->duration() <= 0) return;

    const bool isNearEnd = stream_->duration() - stream_->time() < kLoopLeadSeconds;
    if (isNearEnd && Clock::now() - lastSeekTime_ > kLeastSeekGapMs) rewind();
}

void ZVideoImage::rewind() {
    stream_->seek(0);
    lastSeekTime_ = Clock::now();
}

void ZVideoImage::startHandle() {
    showTimeoutID_ = ZSetTimeout::setTimeout(bind(&ZVideoImage::showPicture), kShowDelayMs);
}

void ZVideoImage::showPicture() {
    showTimeoutID_ = 0;
    addNew<Image>(stream_->texture());
    dispatchEventWith(ZVideoDisplay::EVENT_INIT_FIN);
    if (isStop_) stop();
}

void ZVideoImage::notFoundHandle() {
    VideoSource::logNotFound(path_);
}

void ZVideoImage::completeHandle() {
    // The stream plays on through a pause of the game, when nothing rewinds it in time.
    if (isLoop_) return rewind();

    dispatchEventWith(ZVideoDisplay::EVENT_PLAY_COMPLETE);
    dispose();
}

void ZVideoImage::closeStream() {
    if (!stream_) return;

    if (showTimeoutID_) ZSetTimeout::clearTimeout(std::exchange(showTimeoutID_, 0));
    removeChildren(true);
    std::erase(videoDispose, stream_);
    std::exchange(stream_, nullptr)->dispose();
}

}  // namespace quorin
