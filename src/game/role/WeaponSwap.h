#pragma once

#include "game/role/RoleInfo.h"

namespace quorin {

class Tween;

/// Changes the weapon in the hero's hand: the old one glows white, and the new one fades out of the glow.
class WeaponSwap : public Object {
public:
    explicit WeaponSwap(Ref<RoleInfo> role);
    void dispose() override;

    void start();

private:
    ~WeaponSwap() override;

    void loadRet(const Value& lib, const Value& swap);
    void glow(double from, double to, const Function& then);
    void exchange();
    void finish();

    Ref<RoleInfo> role_;
    /// What the actor is to hold in the end.
    RoleInfo::WeaponLook look_;
    /// Counts the swaps, so that a later one overtakes one that is still loading.
    int swaps_ = 0;
    Ref<Tween> tween_;
};

}  // namespace quorin
