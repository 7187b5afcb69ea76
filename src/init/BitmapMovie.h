#pragma once

#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/geometry/Rect.h"
#include "platform/picture/Picture.h"
#include "platform/time/Timer.h"

namespace quorin {
class Sound;
}

namespace quorin::launcher {

/// Plays an animation whose frames lie in a few sheets, each with a JSON map beside it. A frame holds only
/// the rectangle that has changed.
class BitmapMovie : public Image {
public:
    /// `initFin` is called when the first frame has given it its size, and `playFin` at the end, or as soon
    /// as it turns out that nothing can be shown. Despite its name, `fps` is the milliseconds between frames.
    BitmapMovie(Function initFin, Function playFin, int fps = 20);

    /// The sheets and the sound, in the application's folder.
    void playFromPath(const std::vector<std::string>& paths);
    void dispose() override;

    bool isMovieComplete = false;

private:
    struct Frame {
        std::string key;
        Value record;
        Ref<Picture> sheet;
    };

    void loadSheet(const std::string& path);
    void begin();
    void drawNext();
    void playSound();
    void end();

    Function initFin_;
    Function playFin_;
    const int fps_;
    std::vector<Frame> frames_;
    size_t next_ = 0;
    Ref<Picture> canvas_;
    Ref<Sound> sound_;
    Timer::Id timer_ = 0;
};

}  // namespace quorin::launcher
