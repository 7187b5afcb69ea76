#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// The fight HUD.
class ZFightUI : public Object {
public:
    /// The qualified name of the HUD class in use.
    static inline std::string ZFightUIClass;
    /// The HUD on the screen, or null.
    static inline Ref<ZFightUI> instance;

    // The base HUD has no fixed skill buttons; a replacement HUD builds them here.

    virtual void showDefaultSkillIco() {}
    virtual void hiddenDefaultSkillIco() {}
    /// Puts a skill record on its button.
    virtual void addSkillIco(const Value& /*record*/) {}

    /// The fighter that the HUD shows.
    Ref<ZGameSprite> bp;
};

}  // namespace quorin
