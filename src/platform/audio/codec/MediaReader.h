#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Sample.h"

namespace quorin {

/// Decodes a sound or a video piece by piece, on any one thread. Times are seconds from the beginning.
///
/// Opening throws for what is no media. After that, damaged pieces are passed over, and data that breaks off
/// simply ends.
class MediaReader {
public:
    static constexpr int kLargestSide = 4096;

    enum class Wanted { Sound, SoundAndPictures };

    struct SoundPiece {
        double time = 0;
        std::vector<Sample> samples;
    };
    struct Frame {
        double time = 0;
        /// Opaque 0xAARRGGBB, `width()` by `height()`.
        std::vector<uint32_t> pixels;
    };

    /// `bytes` must outlive the reader.
    static std::unique_ptr<MediaReader> fromBytes(std::string_view bytes, Wanted wanted);
    static std::unique_ptr<MediaReader> fromFile(const std::string& path, Wanted wanted);
    /// An HTTP or HTTPS address. Another thread sets `isCancelled` to cut a wait for the server short.
    static std::unique_ptr<MediaReader> fromWeb(const std::string& address, Wanted wanted,
                                                const std::atomic<bool>& isCancelled);
    ~MediaReader();

    /// As the header gives it; 0 when it gives none.
    double duration() const;
    /// 0 unless pictures were wanted.
    int width() const;
    int height() const;

    /// Nothing at the end. Sound and pictures can be read at their own pace.
    std::optional<SoundPiece> nextSound();
    std::optional<Frame> nextFrame();
    /// Goes to the last key frame at or before `time`. False, with nothing changed, if the source cannot.
    bool seek(double time);

private:
    class Source;
    class SoundConverter;
    class PictureConverter;

    MediaReader(std::unique_ptr<Source> source, Wanted wanted);

    std::unique_ptr<Source> source_;
    std::unique_ptr<SoundConverter> sound_;
    std::unique_ptr<PictureConverter> pictures_;
};

}  // namespace quorin
