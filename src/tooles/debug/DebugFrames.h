#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Guard.h"
#include "runtime/Value.h"

namespace quorin {

/// Cuts the bytes of a developer link into frames: the payload's length in decimal digits, a line feed, and
/// the payload.
class FrameReader {
public:
    /// Frames longer than `maxFrame` bytes break the stream.
    explicit FrameReader(size_t maxFrame);

    /// Hands each whole payload to `frame`, in order. False once the stream breaks the form, after which it
    /// takes nothing more: the connection should be closed.
    bool feed(std::string_view bytes, const std::function<void(std::string_view)>& frame);
    void clear();

private:
    size_t maxFrame_;
    std::string lengthLine_;
    bool inPayload_ = false;
    size_t length_ = 0;
    std::string payload_;
    bool broken_ = false;
};

namespace debuglink {

/// Runs a step of a link and writes its failure to the trace output: a developer link that cannot be had
/// is no error of the game.
template <class Work>
bool traced(std::string_view label, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        trace(std::string(label) + error.what());
        return false;
    }
}

/// A number from 0 up to `count` that leaves the game's own random source alone, whose sequence replays a
/// game.
int randomBelow(int count);

/// The current time in milliseconds, "_" and a random number below 1000: a name for this device's end of a
/// link, which others tell it by.
std::string linkId();

/// The largest frame that the settings allow.
size_t maxFrame();

/// A payload with its length line.
std::string frame(std::string_view payload);

/// A record in AMF3, or bytes as they are, as they travel to a peer on the network: inside the record
/// {ba: those bytes, mac: their keyed tag under the token of the settings}. The token itself never travels.
std::string seal(const Value& recordOrBytes);
/// A record in AMF3, or bytes as they are: what the datagram link carries, as it seals each datagram whole.
std::string plain(const Value& recordOrBytes);
/// A sealed record with its length line.
std::string networkFrame(const Value& record);
/// The record inside a payload from the network, or none when the payload does not carry the tag of the
/// token of the settings; without a token in the settings nothing from the network is taken. Throws when
/// the payload, or what it carries, is no AMF3.
std::optional<Value> unseal(std::string_view payload);

/// A path that a peer names: relative, and without a ".." piece, so that it stays inside the folder it is
/// joined to.
bool isInsidePath(std::string_view path);

}  // namespace debuglink

}  // namespace quorin
