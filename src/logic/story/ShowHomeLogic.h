#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The scene inside a house.
class ShowHomeLogic : public Object {
public:
    static Ref<ShowHomeLogic> instance;
    static Ref<ShowHomeLogic> getInstance();

    void show();
    void start();
};

}  // namespace quorin
