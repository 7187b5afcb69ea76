#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <cstdint>
#include <string>

#include "runtime/Event.h"

/// What TCP and UDP share. For the platform's own source files only.
namespace quorin::SocketLoop {

/// Its handlers run on the game thread, at the start of a turn, so they may hold `Ref`s.
asio::io_context& context();

/// These two throw for what is none.
asio::ip::address parseAddress(const std::string& address);
uint16_t checkPort(int port);

/// Dispatches an event. A listener that throws is logged, and the socket goes on.
void raise(EventDispatcher& socket, Key type, const Value& data = {});

}  // namespace quorin::SocketLoop
