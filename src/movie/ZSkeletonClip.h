#pragma once

#include <string>

#include "movie/IMovieDisplay.h"
#include "movie/ZSkeletonAnimation.h"

namespace quorin {

class ExecZScript;
class SkeletonEffects;

/// A skeleton entry of a library, made to behave like a clip: it plays labels, counts frames beside the
/// smooth pose, and gives each frame its areas, effects and script. It raises `ZClip`'s events, and is
/// untouchable.
///
/// The frame counter runs on unscaled time and the pose on scaled time; they meet at the end of each pass.
class ZSkeletonClip : public ZSkeletonAnimation, public IMovieDisplay {
public:
    /// `libObj` is a library object or the name of a loaded one; no name means its first entry. Throws when
    /// there is no such entry, or its pictures did not load. It starts stopped.
    void construct(const Value& libObj, std::string_view mcName = {});
    /// Also leaves its parent. The effects that it placed live on.
    void dispose() override;

    const Value& libObj() const { return libObj_; }
    /// The entry, shared by all clips that show it.
    const Value& mcObj() const { return mcObj_; }
    const std::string& mcName() const override { return mcName_; }
    const Ref<SkeletonData>& skeletonData() const { return skeletonData_; }

    // Playing.

    /// Before any label was shown, this plays all of them in turn.
    void play() override;
    void stop(bool isStopChild = true) override;
    bool isPlay() const { return isPlay_; }
    void advanceTime(double time) override;

    /// A label may be asked for by its second name (`rname`). An unknown one gives null and changes nothing.
    Value gotoPlayLabel(std::string label, std::optional<bool> loop = {}, bool reverse = false) override;
    Value gotoStopLabel(std::string label, bool isStopChild = true) override;
    /// Under the name by which it was asked for.
    const std::string& getCurrLabel() const override { return currLabel_; }
    const std::string& currLabel() const { return currLabel_; }
    Value getCurrLabelObj() const override { return label_.record; }
    Value getLabels() const override { return labelMap_; }
    Value getLabelObj(Key label) const override;

    /// Frames count through the whole entry. One that lies in no label is ignored.
    void gotoPlay(int frame) override;
    void gotoStop(int frame, bool isStopChild = true) override;
    /// These two play on from the neighbouring frame.
    void nextFrame(bool isStop = true) override;
    void prevFrame() override;
    int currentFrame() const override { return currFrame_; }
    int totalFrame() const override { return mcObj_["totalFrame"].toInt(); }
    /// The frame within the label.
    int labelFrameI() const { return labelFrameI_; }
    /// The frame's own list of areas, or null.
    const Value& getCurrArea() const { return currArea_; }
    /// The root motion of a frame of the entry, {x, y, moveType}, or null: by the label that shows when it
    /// holds the frame, else by the last label that does.
    Value frameMoveAt(int frame) const;

    /// Off, the pose moves in whole frames too.
    bool isSkipFrame = true;
    /// The game clip that holds it and hands it its listeners, which then see that clip as the event's
    /// target, as they would on a frame clip.
    void setHolder(EventDispatcher* holder) { holder_ = holder; }

    // Place and size.

    /// 1 as drawn, -1 mirrored. It alone decides the sign of `scaleX`.
    int direction() const { return direction_; }
    void setDirection(int direction);
    void turnDirection(bool isForce = false) override;
    void setScaleX(double scale) override;
    void setX(double x) override;
    void setY(double y) override;
    /// Of the pose when it was last measured; NaN for a skeleton that shows nothing.
    double width() const override;
    double height() const override;
    /// From its position to the left and to the top of that pose, which is measured anew after a move.
    double xNum() const;
    double yNum() const;

    // Effects and scripts.

    /// The frames' effects go into its parent as they are, to stay there; else they play once beside it, or
    /// beside the game clip that holds it.
    bool isInEffectMC = false;
    bool isNoShowEffect = false;
    /// The script host, for an entry with scripts, and the variables that it keeps here.
    Ref<ExecZScript> ecz;
    Value zobj;
    /// A record that mission logic attaches to the clip.
    Value missionObj;

protected:
    EventDispatcher* heardAs() override;

private:
    /// The label that shows. An entry without labels has only its name, which is the animation's.
    struct Label {
        Text name;
        Value record = nullptr;
        int index = 0;
        int begin = 0;
        /// The frame after the last one.
        int end = 0;
        bool loops = true;
    };

    void mapLabels();
    void mapAnimations();
    Label findLabel(const std::string& askedName) const;
    bool showLabel(const std::string& askedName);
    void playShownLabel(bool loop);
    void applyLabelTimeScale();
    void playInTurn(int index);
    void jumpTo(int frame, bool isPlaying);
    void completeHandle();
    void stepFrame();
    void runScript(int frame);
    Value ofLabelFrame(Key table) const;

    Value libObj_;
    Value mcObj_;
    std::string mcName_;
    Ref<SkeletonData> skeletonData_;
    /// Seconds for each frame.
    double frameLength_ = 0;

    /// The label records: in their order; by label and second name. And the labels by second name.
    Value labels_;
    Value labelMap_;
    Value renames_;
    Label label_;
    std::string currLabel_;
    /// Grows with every start of a label, which tells whether a listener has started one.
    uint32_t starts_ = 0;

    int currFrame_ = 0;
    int labelFrameI_ = 0;
    Value currArea_ = nullptr;
    /// Seconds since the last frame.
    double residue_ = 0;
    bool isPlay_ = false;
    bool playsInTurn_ = false;
    int direction_ = 1;
    Ref<SkeletonEffects> effects_;
    Weak<EventDispatcher> holder_;
};

}  // namespace quorin
