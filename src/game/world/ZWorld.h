#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Texture;
class BasicPerson;
class CameraLogic;
class ZGameSprite;

/// The one live scene.
class ZWorld : public Sprite {
public:
    /// The game rules' hook that starts a weather effect.
    static inline Function playWeather;

    /// How many centimetres of the world a screen's height shows.
    static constexpr double DEFAULT_HEIGHT_CM = 600;

    static inline Ref<ZWorld> instance;

    /// The actors of the scene.
    std::vector<Ref<ZGameSprite>> worldSprites;
    /// The fighters among them, in the order of their arrival.
    std::vector<Ref<BasicPerson>> persons;
    /// The layer of the front lane's actors.
    Ref<Sprite> mosterSp;
    /// The layer of the floor.
    Ref<Sprite> floorSp;
    Ref<CameraLogic> cl;

    void addPerson(const Ref<BasicPerson>& bp, int addLine = 1, bool isFlushDepth = true);
    void addProp(const Ref<ZGameSprite>& prop);
    /// Sorts the actors by depth, now or in `flushTime` ms.
    void flushDepth(double flushTime = 0);
    /// The first actor of that name, else a child of a lane.
    Ref<DisplayObject> getChildByGameSpriteName(std::string_view name) const;

    /// The origin of a display, in the world's space.
    Point getWorldPosition(const Ref<DisplayObject>& d);
    void cameraMoveToP(double x, double y = kNaN, double scale = kNaN, double moveSpeed = 1,
                       double moveTime = kNaN);
    /// Asks for the ambient sound to be brought up to date.
    void modityAroundSound(double delayTime = 1, bool isPlayModifyObject = false);

    /// The copy of a move record that was made for a scale, or null.
    Value getPOScale(const Value& source, double scale) const;
    void setPOScale(const Value& source, double scale, const Value& scaled);

    /// Registers `d`, which stands in the space of `p`, as a light. Gives its record.
    Value addLight(const Ref<DisplayObject>& d, const Ref<Sprite>& p,
                   const Ref<DisplayObject>& srcD = nullptr, bool isCheckP = true);
    Ref<DisplayObject> getLightByName(std::string_view lightName) const;

    /// The light shadows {o: {id, visible}, zm, sd}; absent until the first.
    Value lightShadowV;
    /// Disposes the pictures of one of them.
    void removeLightShadow(const Value& o);
    void flushShadowPosition();

    Ref<Sprite> mosterSp2;
    Ref<Sprite> shadowSp;
    /// The ground lines of the two lanes.
    double line1 = 0;
    double line2 = 0;
    /// The scene has two lanes.
    bool isJumpLine = false;
    /// Unless 0, the lane that every actor takes.
    static inline int forceLine = 0;
    /// Groups of areas, each a record of id -> list of border records.
    std::vector<Value> areaBorders;
    /// The ellipse shadow, and the one that lights cast.
    Ref<Texture> shadowT;
    Ref<Texture> shadowT2;
    void flushShadows(double time = 0);
    void flushCamera();
    double getCameraLeft() const;
    double getCameraRight() const;
    bool getIsMainFollow(const Ref<DisplayObject>& d) const;
    void showEffectText(std::string_view text, double x, double y, uint32_t color = 0xFFFFFF,
                        double scale = 1, bool isRandP = true);
    void showEffectTextByDisplay(const Ref<DisplayObject>& d, int dir = 1, int moveType = 0);
    /// False for an ambient point that it does not know.
    bool modifyAroundSoundObj(const Value& point);
    void addTouchDisplay(const Ref<DisplayObject>& d, const Function& retFun);
    void removeTouchDisplay(const Ref<DisplayObject>& d);
    void touchDisplayFun(const Ref<DisplayObject>& d);
    void checkIco(const Value& border, double x);
};

}  // namespace quorin
