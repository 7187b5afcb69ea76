#pragma once

#include <string>
#include <vector>

#include "movie/clip/ZClip.h"

namespace quorin {

class ZSkeletonClip;

/// The clip on which all that moves in a scene is built. When its name is a skeleton entry of the library, it
/// holds a `ZSkeletonClip` and passes playing, sizes and listeners on to that, so that its users need not
/// know.
///
/// It also thins out the events that are raised on it. Of a burst of one type, less than 10 ms apart, at most
/// two pass, even if they carry data; and one without data passes at most once in `dispatchInterval`.
/// Listeners and the pace of fights are tuned to that.
class ZGameClip : public ZClip {
public:
    // The actor's events for which the throttle has rules of its own.

    /// Like `EVENT_MOVE`, these two are repeated within a burst only after a move of `minMoveCheck`.
    static constexpr Key EVENT_SPRITE_MOVE_LISTENER = "spriteMoveListener";
    static constexpr Key EVENT_BORDER_TOUCH = "borderTouch";
    /// Not subject to `dispatchInterval`.
    static constexpr Key EVENT_DIE = "eventDie";

    /// In ms.
    static int dispatchInterval;
    /// In pixels; taken from the screen's scale when first needed.
    static double minMoveCheck;

    /// No name means "root" or, in a library without that clip, the first skeleton entry. Of the options, a
    /// skeleton heeds only `set_libScale`, and a frame clip none of those that clips hand to nested ones.
    /// A failure is logged, and leaves the clip empty.
    void construct(const Value& libObj = {}, std::string_view mcName = {}, double scale = 1);
    void construct(const Value& libObj, std::string_view mcName, const ClipOptions& options);
    void dispose() override;

    /// The skeleton clip that it stands for; null for a frame clip.
    const Ref<ZSkeletonClip>& zcs() const { return zcs_; }
    /// "Daiji": the idle label.
    std::string daiji = "待机";

    // With a skeleton clip, all of these are that clip's.

    void play() override;
    void stop(bool isStopChild = true) override;
    bool isPlay() const override;
    /// A skeleton's label loops unless its record says otherwise.
    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    Value gotoStopLabel(std::string label, bool isStopChild = true) override;
    void gotoStop(int frame, bool isStopChild = true) override;
    int currentFrame() const override;
    int totalFrame() const override;
    const std::string& getCurrLabel() const override;
    Value getCurrLabelObj() const override;
    Value getLabels() const override;
    Value getLabelObj(Key label) const override;
    bool getIsExistLabel(Key label) const override;
    Value getCurrArea(bool isDG = false, bool isNoClone = false) override;
    double width() const override;
    double height() const override;
    double timeScale() const override;
    void setTimeScale(double scale) override;
    void setIsInEffectMC(bool isInside) override;
    /// Of a skeleton's frame still to come, only its root motion is known: `fmo` alone.
    void getFrameObject(int frameIndex, const Function& getRetFun,
                        const std::vector<Value>& argas = {}) override;

    /// With a skeleton clip, registered on that; its listeners see this clip as the event's target.
    void addEventListener(Key type, const Function& listener) override;
    void removeEventListener(Key type, const Function& listener) override;
    /// With a skeleton clip, this form is not throttled.
    void dispatchEventWith(Key type, bool bubbles = false, const Value& data = {}) override;
    /// What a listener throws is logged. Once disposed, it raises nothing but `EVENT_MC_DISPOSE`.
    void dispatchEvent(const Ref<Event>& event) override;

private:
    /// What the throttle remembers of one type of event. Times are the wall clock's, and NaN for never.
    struct Passage {
        Text type;
        /// The first stage: the last event that it let through, and the repeats since the burst began.
        double burstTime = kNaN;
        double x = kNaN;
        int repeats = 0;
        /// The second stage: the last event that it let through.
        double time = kNaN;
        int frame = 0;
    };

    void wrapSkeleton(const Value& libObj, const std::string& entryName, double set_libScale);
    void skeletonFrameHandle();
    void keepSkeletonFrameTime();

    Passage& passageOf(const Text& type);
    bool passesBurstCheck(Passage& passage) const;
    bool passesRepeatCheck(Passage& passage, const Event& event) const;
    void raise(const Ref<Event>& event);

    Ref<ZSkeletonClip> zcs_;
    std::vector<Passage> passages_;
};

}  // namespace quorin
