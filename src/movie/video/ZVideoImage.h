#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class VideoStream;

/// A video as a picture in the display tree. It disposes itself at its end, or at the next scene change.
/// Its events are named on `ZVideoDisplay`.
class ZVideoImage : public Sprite, public Animatable {
public:
    /// The streams, of every kind of player, that the next scene change closes.
    static std::vector<Ref<VideoStream>> videoDispose;
    /// Disposes them, the newest first.
    static void closeStreams();

    void construct();
    void dispose() override;

    /// A file or a web address.
    void playFromPath(std::string_view path);
    void stop();
    void play();
    bool isStop() const { return isStop_; }
    bool isLoop() const { return isLoop_; }
    void setIsLoop(bool isLoop);

    void advanceTime(double time) override;

    /// For the owner's own data.
    Value obj;

private:
    void startHandle();
    void showPicture();
    void notFoundHandle();
    void completeHandle();
    void rewind();
    void closeStream();

    std::string path_;
    Ref<VideoStream> stream_;
    bool isLoop_ = false;
    bool isStop_ = false;
    int showTimeoutID_ = 0;
    double lastSeekTime_ = 0;
};

}  // namespace quorin
