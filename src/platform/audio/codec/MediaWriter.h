#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/audio/Sample.h"

/// Makes sound and video files, for the content packer and for tests. The same input gives the same bytes.
/// Both functions throw when they cannot encode what they are given.
namespace quorin::MediaWriter {

/// An MP3 file that decodes to exactly as many samples, so that it can be looped without a gap.
std::string encodeMp3(std::span<const Sample> samples, int kilobitsPerSecond = 128);

struct Video {
    /// Both even.
    int width = 0;
    int height = 0;
    int framesPerSecond = 30;
    int frameCount = 0;
    /// Fills one frame with 0xRRGGBB pixels, row by row; the top byte is ignored.
    std::function<void(int frame, std::span<uint32_t> pixels)> paint;
    /// Empty for a video without sound.
    std::span<const Sample> sound;
};

/// An MP4 file with a key frame every second.
std::string encodeMp4(const Video& video);

}  // namespace quorin::MediaWriter
