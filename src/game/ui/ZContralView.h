#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

/// The player's choice of controls.
class ZContralView : public Object {
public:
    static void addContralTypeModifyListener(const Function& fun);
    static void removeContralTypeModifyListener(const Function& fun);
    static int contralType();
};

}  // namespace quorin
