#include "movie/video/ZStreamVideo.h"

#include "movie/video/VideoSource.h"
#include "movie/video/ZVideoImage.h"
#include "platform/display/NativeStage.h"
#include "platform/video/VideoStream.h"
#include "tooles/Log.h"

namespace quorin {

void ZStreamVideo::dispose() {
    if (stream_) stream_->dispose();
    removeFromParent();
    Image::dispose();
}

void ZStreamVideo::playFromPath(std::string_view path) {
    if (isDisposed() || !VideoSource::checkFileExists(path)) return;

    if (stream_) stream_->dispose();
    path_ = VideoSource::of(path);
    stream_ = make<VideoStream>();
    ZVideoImage::videoDispose.push_back(stream_);
    stream_->addEventListener(VideoStream::EVENT_METADATA, bind(&ZStreamVideo::metadataHandle));
    stream_->addEventListener(VideoStream::EVENT_NOT_FOUND, bind(&ZStreamVideo::notFoundHandle));
    stream_->addEventListener(VideoStream::EVENT_COMPLETE, bind(&ZStreamVideo::completeHandle));
    stream_->play(path_);
    NativeStage::instance()->addChild(this);
}

void ZStreamVideo::stop() {
    isStop_ = true;
    if (stream_) stream_->pause();
}

void ZStreamVideo::play() {
    isStop_ = false;
    if (stream_) stream_->resume();
}

void ZStreamVideo::metadataHandle() {
    setTexture(stream_->texture());
    readjustSize(NativeStage::instance()->stageWidth(), NativeStage::instance()->stageHeight());
}

void ZStreamVideo::notFoundHandle() {
    VideoSource::logNotFound(path_);
}

void ZStreamVideo::completeHandle() {
    Log::debug("视频播放完成");
    readjustSize(1, 1);
    removeFromParent();
}

}  // namespace quorin
