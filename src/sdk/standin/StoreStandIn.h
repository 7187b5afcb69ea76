#pragma once

#include "sdk/ExtensionContext.h"

namespace quorin::launcher {

/// Stands in for a sales channel's store, login and payment SDK, which only a real phone has. It notes each
/// call with `Recorder`, and answers as a player who agrees to everything would make it.
class StoreStandIn : public ExtensionContext {
public:
    Value call(Key name, Args arguments) override;
    /// Raises a status event in the next turn.
    void raise(Key code, std::string_view level = "");
};

}  // namespace quorin::launcher
