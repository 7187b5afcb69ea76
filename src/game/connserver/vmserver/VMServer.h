#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Answers the requests that are marked as local, in the form of the game server.
class VMServer : public Object {
public:
    /// `sendFun` takes each reply as JSON text.
    void construct(const Function& sendFun) { sendFun_ = sendFun; }
    void dispose() override;

    /// Answers an envelope whose `data` is the list of its requests.
    void rece(const Value& o);

private:
    Function sendFun_;
};

}  // namespace quorin
