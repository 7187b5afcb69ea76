#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The fight HUD.
class ZFightUI : public Object {
public:
    /// The qualified name of the HUD class in use.
    static inline std::string ZFightUIClass;
};

}  // namespace quorin
