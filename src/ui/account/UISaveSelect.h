#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// The screen on which the player picks one of the account's roles, or a new one.
class UISaveSelect : public Sprite {
public:
    static Ref<UISaveSelect> instance;
    static Ref<UISaveSelect> getInstance();
    void dispose() override;

    /// `arr` is the list of role records.
    void show(const Value& arr);
};

}  // namespace quorin
