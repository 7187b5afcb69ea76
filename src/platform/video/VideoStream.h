#pragma once

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/time/EventLoop.h"
#include "runtime/Event.h"

namespace quorin {

class Picture;
class RootTexture;
class Texture;
class VideoDecoder;

/// Plays a video into a texture, with its sound. Show the texture with an image.
///
/// It follows the wall clock, so pausing the game does not pause it. Its events come at the start of a frame,
/// never from inside a call. It plays only as long as something refers to it.
class VideoStream : public EventDispatcher {
public:
    /// The size, the duration and the (still empty) texture are known.
    static constexpr Key EVENT_METADATA = "metadata";
    /// The first picture is in the texture. It comes once for each `play`, also while paused.
    static constexpr Key EVENT_START = "start";
    /// The source is missing or is no video, and the stream has closed. The data is the reason.
    static constexpr Key EVENT_NOT_FOUND = "notFound";
    /// The end was reached, or the data broke off. The last picture stays, and `seek` plays on.
    static constexpr Key EVENT_COMPLETE = "complete";

    VideoStream();
    ~VideoStream() override;
    /// Also disposes the texture.
    void dispose() override;

    /// Starts a file, given by its path, or an "http://" or "https://" address, in place of what is playing.
    void play(const std::string& source);
    void pause();
    void resume();
    bool isPaused() const { return isPaused_; }
    /// Goes to that many seconds from the beginning. Does nothing before `EVENT_METADATA`.
    void seek(double time);

    /// In seconds.
    double time() const { return playhead_ / 1000; }
    /// In seconds; 0 when it is not known.
    double duration() const { return duration_; }
    /// In pixels; 0 until they are known.
    int videoWidth() const;
    int videoHeight() const;
    /// Null before `EVENT_METADATA`. It keeps its picture through a loss of the GPU context.
    Ref<Texture> texture() const;

private:
    enum class Phase { Closed, Opening, AwaitingFirstPicture, Playing, Ended };

    void step();
    void announceHeader();
    void announceFailure(const std::string& reason);
    void playOn();
    bool showDueFrame();
    void uploadPicture();
    void keepSoundInStep();
    void silence();
    void close();

    std::unique_ptr<VideoDecoder> decoder_;
    Phase phase_ = Phase::Closed;
    EventLoop::HookId frameHandler_ = 0;
    bool isPaused_ = false;
    double duration_ = 0;
    /// In milliseconds: the place in the video, that of the picture shown, and the clock at the last step.
    double playhead_ = 0;
    double shownAt_ = 0;
    double lastStep_ = 0;
    bool isSeeking_ = false;
    Ref<Picture> picture_;
    Ref<RootTexture> texture_;
    std::shared_ptr<Mixer::Voice> voice_;
};

}  // namespace quorin
