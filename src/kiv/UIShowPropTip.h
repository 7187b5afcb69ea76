#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

/// The notice of an item or piece of equipment just gained: its name in its quality colour and its picture
/// in an item frame, over the paused game. Any touch closes it, once it has faded in.
class UIShowPropTip : public kit::Screen {
public:
    static Ref<UIShowPropTip> instance;
    static Ref<UIShowPropTip> getInstance();

    /// Null, and nothing shown, for an id without an item or equipment row that has a model.
    Value show(const Value& id);

protected:
    void build() override;
    void enter() override;
    void forget() override;

private:
    void faded();
    void touchHandle(const Event& event);

    Value row_;
    bool isEquipment_ = false;
};

}  // namespace quorin
