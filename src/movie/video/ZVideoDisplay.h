#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZVideoImage;

/// A container that shows one video after another, each in a `ZVideoImage` whose events it passes on.
/// The next scene change disposes it.
class ZVideoDisplay : public Sprite {
public:
    /// The first picture is shown, so the size is known.
    static constexpr Key EVENT_INIT_FIN = "EVENT_INIT_FIN";
    static constexpr Key EVENT_PLAY_COMPLETE = "EVENT_PLAY_COMPLETE";
    /// Raised by the image only.
    static constexpr Key EVENT_DISPOSE = "EVENT_DISPOSE";

    void construct();
    void dispose() override;

    void playFromPath(std::string_view path);

    /// It disposes itself when the video ends.
    bool playCompleteDispose = false;
    /// Handed to each new image.
    bool isLoop = false;
    /// For the owner's own data.
    Value obj;

private:
    void initFinHandle();
    void completeHandle();

    Ref<ZVideoImage> image_;
};

}  // namespace quorin
