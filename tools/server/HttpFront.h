#pragma once

#include <memory>

#include "server/GameServer.h"

namespace quorin::server {

/// How long `HttpFront` waits for a connection.
struct FrontPatience {
    /// While it sends nothing.
    int idleSeconds = 10;
    /// Until its request has come whole, and again until it has taken the whole answer, so that a client
    /// that sends or reads a byte now and then, and so is never idle, still gives its place up.
    int requestSeconds = 30;
};

/// Puts a `GameServer` on the loopback address. docs/server.md lists the paths and the limits.
class HttpFront {
public:
    /// Port 0 takes a free one. `hasControls` adds the paths through which a test steers the server.
    /// Serves from here on, each connection on a thread of its own. Throws when the port cannot be had.
    HttpFront(GameServer& game, int port, bool hasControls, FrontPatience patience = {});
    /// Stops.
    ~HttpFront();

    int port() const;
    /// Returns once `stop` has been called.
    void run();
    /// Closes every connection, and returns when the last request in hand has been answered. The game
    /// server is not used after that.
    void stop();

private:
    struct Routes;
    std::unique_ptr<Routes> routes_;
};

}  // namespace quorin::server
