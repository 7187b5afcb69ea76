#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The developer console's link to its peers.
class ZUDPConnect : public Object {
public:
    /// The applications that may join, and this one.
    static inline std::vector<std::string> allowArr;
    static inline std::string appId;
};

}  // namespace quorin
