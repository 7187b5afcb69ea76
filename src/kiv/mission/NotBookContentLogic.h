#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Event;
class Tween;
class UIShowMission;
class ZBookClip;
class ZClip;
class ZTextField;

/// Lays a notebook text out on the mission book: its first page on the right face of the third spread, the
/// rest two to a spread on sheets added behind it, and drives the arrows that turn through them.
class NotBookContentLogic : public Object {
public:
    void construct(const Ref<UIShowMission>& usm);
    void dispose() override;

    void show(const std::string& str);
    /// Empties the third spread's text and takes the added sheets out.
    void init();

    /// The pages after the first of the text shown.
    const std::vector<std::string>& contArr() const { return contArr_; }

private:
    void pageMoveStartHandle(const Event& event);
    void pageMoveEndHandle(const Event& event);
    void arrowTouch(const Ref<DisplayObject>& arrow, bool isForward);
    void fadeArrows(double alpha, double seconds);
    void showArrow(const Ref<DisplayObject>& arrow, Ref<Tween>& tween, bool isShown);
    Ref<ZTextField> pageField(const std::string& text) const;

    UIShowMission* usm_ = nullptr;
    Ref<ZBookClip> zbook_;
    Ref<ZClip> rzm_;
    Ref<ZClip> lzm_;
    Ref<ZTextField> rzmTF_;
    Ref<DisplayObject> next_;
    Ref<DisplayObject> prev_;
    double coX_ = 0;
    double coY_ = 0;
    double coW_ = 0;
    double coH_ = 0;
    std::vector<std::string> contArr_;
    std::map<std::string, std::vector<std::string>, std::less<>> contentCatch_;
    Ref<Tween> t1_;
    Ref<Tween> t2_;
};

}  // namespace quorin
