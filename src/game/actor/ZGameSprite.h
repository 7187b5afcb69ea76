#pragma once

#include "movie/ZGameClip.h"

namespace quorin {

class PowerLogic;
class ZAI;
class ZMoveLogic;
class ZWorld;

/// The animated actor behind every fighter, monster and projectile.
class ZGameSprite : public ZGameClip {
public:
    /// The height above the floor; negative is up.
    double jumpY() const;
    /// The height of its body in the idle label; NaN until that is known.
    double waitHeight() const;
    /// The actor that it hit last, for three seconds.
    Ref<ZGameSprite> currHited() const;

    void addEventListener2(Key type, const Function& listener);
    Ref<ZAI> getAi();
    void setIsCheckBorder(bool isCheck);
    const Value& fightData() const { return fightData_; }
    virtual void setFightData(const Value& data);
    void modifyHP(double num, std::optional<Point> p = {}, double armorNum = kNaN,
                  const Value& attackObj = {}, bool isOverflow = false);
    bool isUnderAttack() const;
    void setIsNoUnderAttack(bool isUntouchable);
    int shadowType() const;
    void setShadowType(int type);
    int line() const;
    void assignLine(int num);
    void updateSkill(const Value& skills);
    void execBuffer(const Value& row, bool isClone = true);
    Value getBufferCatchObj() const;
    int gameDirection() const;
    void turnLeft(bool isForce = false);
    void turnRight(bool isForce = false);
    void setWorld(const Ref<ZWorld>& world);
    void setJumpY(double height);
    bool isFly() const;
    void fallFun(double defNum = 30, bool isCheckProp = true);
    std::string group() const;
    void setGroup(std::string group);

    double hp = 100;
    double maxHP = 100;
    bool isDie = false;
    bool isXuanyuning = false;
    bool isHoleMovie = false;
    bool isCheckWorldBorder = false;
    std::string dam_type;
    Ref<PowerLogic> pl;
    Ref<ZMoveLogic> zml;
    Ref<ZGameSprite> prop_user;

protected:
    Value fightData_;

    bool isActor() const override { return true; }
};

}  // namespace quorin
