#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The world map.
class ShowMapLogic : public Object {
public:
    static Ref<ShowMapLogic> instance;
    static Ref<ShowMapLogic> getInstance();

    void showMap();
    void startMap();
};

}  // namespace quorin
