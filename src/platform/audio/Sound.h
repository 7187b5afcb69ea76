#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/SoundChannel.h"

namespace quorin {

/// A decoded sound, which any number of channels can play at once.
class Sound : public Object {
public:
    /// Longer sounds are refused, since all of a sound is held in memory.
    static constexpr int kLongestMinutes = 20;

    /// Decodes compressed sound at once. Throws when the bytes hold none.
    static Ref<Sound> fromBytes(std::string_view bytes);
    /// Decodes a file in the background. The sound can be played at once: its channels follow the decoder.
    /// A file that cannot be read is logged, and gives a sound that does not play.
    static Ref<Sound> fromFile(const std::string& path);

    Sound();
    ~Sound() override;

    /// In milliseconds. While a file is being decoded, it is what the file's header says.
    double length() const;
    bool isLoading() const;

    /// Plays from `startTime` milliseconds to the end, `loops` times in all (0 is once too) and without a
    /// gap. Null when no channel is free or there is nothing to play.
    Ref<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform& transform = {});
    /// Stops decoding a file: the sound ends with what it has by now.
    void close();

private:
    struct Loader;

    std::shared_ptr<SampleBuffer> buffer_;
    double announcedLength_ = 0;
    std::unique_ptr<Loader> loader_;
};

}  // namespace quorin
