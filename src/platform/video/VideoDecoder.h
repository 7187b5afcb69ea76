#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/codec/MediaReader.h"
#include "platform/time/EventLoop.h"

namespace quorin {

/// Keeps the pictures and the sound of a video decoded a little ahead of the playhead, on a thread of its
/// own. Its members are for the game thread, and none of them waits for the decoding. Times are seconds.
class VideoDecoder {
public:
    struct Header {
        int width = 0;
        int height = 0;
        double duration = 0;
    };

    /// `source` is a file's path or a web address.
    explicit VideoDecoder(std::string source);
    ~VideoDecoder();

    /// Nothing until the source is open.
    std::optional<Header> header() const;
    /// Why not even a first picture can be had, once that is known.
    std::optional<std::string> failure() const;

    /// Moves the playhead on, and gives the newest picture that is due and has not been given yet. The first
    /// picture after the start or a seek is always due.
    std::optional<MediaReader::Frame> takeFrame(double playhead);
    /// More pictures are to come, but the next one is not ready.
    bool isBehind() const;
    /// Everything has been given, and the last picture and the sound are over at the playhead.
    bool isOver() const;

    /// The sound from the start or the last seek on.
    std::shared_ptr<const SampleBuffer> sound() const;
    void seek(double time);

private:
    /// What is decoded from one starting point on. A seek begins a new run, so the work that is under way
    /// for the old one lands where nobody looks.
    struct Run {
        explicit Run(double from);

        const double from;
        const std::shared_ptr<SampleBuffer> sound;
        std::deque<MediaReader::Frame> frames;
        double playhead;
        double lastFrameTime = 0;
        bool hasGivenFrame = false;
        bool picturesEnded = false;
        /// These two belong to the decoding thread.
        bool isPositioned = false;
        bool isSoundAligned = false;
    };

    void work();
    std::shared_ptr<Run> awaitWork();
    void open();
    void position(Run& run);
    void decodeFrame(Run& run);
    void decodeSound(Run& run);
    void deliver(Run& run, std::optional<MediaReader::Frame> frame);
    void giveUp(Run& run, const std::string& reason);
    void wakeIfWanted();
    static bool wantsFrame(const Run& run);
    static bool wantsSound(const Run& run);

    const std::string source_;
    std::unique_ptr<MediaReader> reader_;
    std::atomic<bool> isCancelled_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wanted_;
    std::shared_ptr<Run> run_;
    std::optional<Header> header_;
    std::optional<std::string> failure_;
    /// Held while the thread has work, so that on virtual time no picture is ever late.
    PendingIo pending_;

    std::thread thread_;
};

}  // namespace quorin
