#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Publishes the combat magic in the function table.
class MagicRenascence : public Object {
public:
    static Ref<MagicRenascence> instance;
    static Ref<MagicRenascence> getInstance();

    void construct();
};

}  // namespace quorin
