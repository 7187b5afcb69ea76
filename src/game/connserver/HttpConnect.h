#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The transport that gathers requests into batches and posts them to the game server.
class HttpConnect : public EventDispatcher {
public:
    /// The second transport, over `Util::clientURLArr`; null until it is first asked for.
    static Ref<HttpConnect> client;

    /// Queues a request; `receFun` later takes (reply item, cs, request). With `isClearParentCatch`, an
    /// unanswered request of the same `type` and `name` is dropped, and its callback never comes.
    /// Virtual, so that a test can stand in for the server.
    virtual void send(const Value& json, const Function& receFun = {}, const Value& cs = {},
                      bool isGetLocal = false, bool isClearParentCatch = true);
    /// Replaces the addresses, and picks one of them at random.
    void setConnects(const Ref<List>& urlList, const Ref<List>& urlIpList = {});
};

}  // namespace quorin
