#pragma once

#include <memory>

#include "server/GameServer.h"

namespace quorin::server {

/// Puts a `GameServer` on the loopback address. docs/server.md lists the paths.
class HttpFront {
public:
    /// Port 0 takes a free one. `hasControls` adds the paths through which a test steers the server.
    /// Throws when the port cannot be had.
    HttpFront(GameServer& game, int port, bool hasControls);
    ~HttpFront();

    int port() const;
    /// Serves until the process ends.
    void run();

private:
    struct Routes;
    std::unique_ptr<Routes> routes_;
};

}  // namespace quorin::server
