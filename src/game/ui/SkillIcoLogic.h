#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class ColorMatrixFilter;
class DisplayObject;
class Event;
class Tween;
class ZClip;
class ZQuadSection;

/// The dark circular sweep of a cool-down over a picture: its texture, placed as it stands, black at 0.7.
/// Null when the display is no picture.
Ref<ZQuadSection> makeSweep(const Ref<DisplayObject>& picture);
/// Plays a button's one-shot ready flash ("技能出现") from frame 1, and puts it back there hidden at its end.
void playReadyEffect(const Ref<ZClip>& effect);

/// Turns a button clip of the fight HUD into the button of one skill: a sweep while it cools down, grey
/// while the power gauge is short, the ready effect when it can be used again, and a tap starts it. The
/// clip's `obj` holds it.
///
/// The button needs "num_txt" (the seconds) and "技能出现" (the ready effect); "动画" (idle) and "bg" are
/// optional.
class SkillIcoLogic : public Object {
public:
    /// The logic that a clip holds, or null.
    static Ref<SkillIcoLogic> of(const Ref<ZClip>& zm);

    /// Binds skill `o` of fighter `bp` to the button `zm`, in place of the logic it held.
    void construct(const Ref<ZClip>& zm, const Ref<BasicPerson>& bp, const Value& o);
    /// A touch began on the button.
    void click();
    void dispose() override;

    const Ref<ZClip>& zm() const { return zm_; }
    const Value& o() const { return o_; }
    /// A cool-down runs, with a sweep where the button has a picture for it.
    bool isCooling() const { return static_cast<bool>(cdt_); }
    bool powerEnable() const { return powerEnable_; }
    const Ref<ZQuadSection>& sweep() const { return qs_; }

private:
    void listen(bool on);
    void labelHandle(const Event& event);
    void cdHandle(const Event& event);
    void powerHandle(const Event& event);
    void enableHandle(const Event& event);
    void fighterDisposeHandle(const Event& event);
    void checkCD();
    void powerModify(double bl);
    void sweepStep();
    void sweepEnd();
    void ready();
    Ref<DisplayObject> background() const;
    Ref<DisplayObject> sweepPicture() const;
    void showSeconds();

    Ref<ZClip> zm_;
    Ref<BasicPerson> bp_;
    Value o_;
    Ref<ZClip> icozm_;
    Ref<ZClip> move_;
    Ref<ZClip> skillShowEffect_;
    Ref<DisplayObject> numTxt_;
    std::vector<std::string> checkAction_;
    double plbl_ = 0;
    bool powerEnable_ = true;
    double srcAL_ = 1;
    Ref<Tween> cdt_;
    /// Null while a button without a picture cools down: it keeps the time and the seconds all the same.
    Ref<ZQuadSection> qs_;
    double cdEnd_ = 0;
    Ref<ColorMatrixFilter> cf_;
    int disposeTimer_ = 0;
    bool isBound_ = false;
};

}  // namespace quorin
