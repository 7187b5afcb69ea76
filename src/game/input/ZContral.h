#pragma once

#include <string_view>

#include "runtime/Event.h"
#include "runtime/Value.h"

namespace quorin {

class ZGameSprite;

/// The player's input: it turns keys, touches and the on-screen pad into a fighter's virtual keys.
class ZContral : public EventDispatcher {
public:
    /// The keyboard's code for a virtual key such as "a" or "left"; 0 for a name that is none.
    static int getKeyCode(std::string_view k);

    /// `type` 1 shows the pad and lets touches reach the world; 2 hides it and keeps them off.
    void construct(const Ref<ZGameSprite>& fighter, const Value& libObj = {}, const Value& sync = {},
                   int type = 1);
    void start(int type = 1);
    /// Lets go of every held key, unless `noUpKey`.
    void stop(bool noUpKey = false);
    bool isContralStop() const { return isContralStop_; }
    /// The pad.
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    /// The library of the on-screen pad.
    Value libObj;

private:
    bool isContralStop_ = true;
    bool visible_ = false;
};

}  // namespace quorin
