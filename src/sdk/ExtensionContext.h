#pragma once

#include <string_view>

#include "runtime/Object.h"

namespace quorin::launcher {

/// A native extension of the device: named calls go in, and status events come out. The one for an id is the
/// class that is listed under that id.
class ExtensionContext : public Object {
public:
    virtual Value call(Key name, Args arguments) = 0;

    /// Hears each status event, a record {code, level}.
    Function onStatus;
};

}  // namespace quorin::launcher
