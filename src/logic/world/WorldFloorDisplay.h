#pragma once

#include "game/world/InterfaceWorldFloorDisplay.h"

namespace quorin {

class TalkBubbleLogic;
class ZClip;

/// Any display that is not an actor, seen as a thing that stands on the world's floor, so that speech
/// bubbles and mission marks follow it as they follow actors. It is never put on the display list.
///
/// Its foot point and size are measured in the layer over the front lane, and measured again only after
/// the display or the camera has moved.
class WorldFloorDisplay : public DisplayObject, public InterfaceWorldFloorDisplay {
public:
    void construct(const Ref<DisplayObject>& d);
    void dispose() override;

    double x() const override;
    double y() const override;
    double width() const override;
    double height() const override;
    double jumpY() const override { return 0; }
    Ref<ZWorld> world() const override;
    int gameDirection() const override { return gameDirection_; }
    void setGameDirection(int direction) { gameDirection_ = direction; }
    /// Does nothing.
    void turnDirection() {}

    /// The mission shown at the display; a record with a name shows a mark over it.
    const Value& missionObj() const { return missionObj_; }
    void setMissionObj(const Value& record);
    /// `p` 0 keeps the facing; any other becomes it.
    void talkBubble(std::string_view cont, double maxW = 400, const MaybeText& name = {}, bool isKeep = false,
                    int p = 0);
    void gotoPlayLabel(std::string_view label);

    /// The display that it stands for.
    Ref<DisplayObject> d;
    /// The mark over the mission, while one is shown.
    Ref<ZClip> followTipD;

private:
    struct Cache {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    const Cache& measured() const;
    void cameraMoveHandle(const Event& event);
    void dropMark();
    void tipTouched();

    mutable Cache cache_;
    /// Where `d` stood when the cache was filled; NaN after a camera move.
    mutable double src_x = kNaN;
    mutable double src_y = kNaN;
    Value missionObj_;
    Ref<TalkBubbleLogic> tbl;
    int gameDirection_ = 1;
    Ref<ZWorld> world_;
};

}  // namespace quorin
