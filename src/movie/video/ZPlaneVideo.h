#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "tooles/ListenerList.h"

namespace quorin {

class Image;
class Picture;
class Texture;
class VideoStream;

/// The full-screen video player. It shows the video on the plane under the game's screen, which it hides
/// meanwhile. It can open with a page-turn to an intro picture, and close by wiping an outro picture away.
/// Scene changes, music and the loading overlay wait while it `isPlaying`.
class ZPlaneVideo : public Sprite {
public:
    /// The video's shorter side fills the view in its direction. With any other type the longer one does.
    static constexpr int kScaleShorterSide = 1;

    static Ref<ZPlaneVideo> instance;
    static Ref<ZPlaneVideo> getInstance();

    void dispose() override;

    /// Plays a file or a web address, in place of what is playing. A missing file is logged, and nothing else
    /// happens. `showType` and `outType` name the intro and outro pictures in "res/video/". The outro picture
    /// and `outStartFun`, which is called once the game is out of sight, count only with an intro picture.
    void playFromPath(std::string_view path, int scaleType = kScaleShorterSide,
                      const MaybeText& showType = {}, const MaybeText& outType = {},
                      const Function& outStartFun = nullptr);
    /// From `playFromPath` until the finish listeners run.
    bool isPlaying() const { return isPlaying_; }
    /// Where the current video is shown, in the window.
    const Rect& rect() const { return rect_; }

    /// A listener stays until it is removed.
    void addFinListener(const Function& listener) { finV_.add(listener); }
    void removeFinListener(const Function& listener) { finV_.remove(listener); }

private:
    /// What belongs to one play. The callbacks of a play that was replaced find another `serial`, and do
    /// nothing.
    struct Play {
        int serial = 0;
        std::string path;
        int scaleType = kScaleShorterSide;
        MaybeText showType;
        MaybeText outType;
        Function outStartFun;
        /// The pending step.
        Timer::Id timer = 0;
        Ref<VideoStream> stream;
        Ref<Image> planeImage;
        Ref<Image> introImage;
        Ref<Picture> outroPicture;
        /// The outro picture on the native stage, while the screen comes back.
        Ref<Sprite> nativeOutro;
        Ref<Texture> outroTexture;
    };

    void abandonPlay();
    void startHandle();
    Rect fittedRect() const;
    void showOnPlane();
    void leavePlane();

    void introLoadRet(const Value& picture, int serial);
    void loadOutro();
    bool turnPageTo(const Ref<Texture>& intro);
    void pageTurnRet(int serial);
    void outStart();
    void releaseIntro();

    void notFoundHandle();
    void completeHandle();
    void finish();
    void showOutro();
    void restoreScreen();
    void wipeOutro();
    void releaseOutro();
    void announceFinish();

    Ref<Sprite> onBlackStage(const Ref<Texture>& texture) const;

    bool isPlaying_ = false;
    /// The screen's viewport at the first play.
    std::optional<Rect> srcRect_;
    Rect rect_;
    ListenerList finV_;
    Play play_;
};

}  // namespace quorin
