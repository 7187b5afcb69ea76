#pragma once

#include <functional>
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

/// The largest frame that the settings allow.
size_t maxFrame();

/// A payload with its length line.
std::string frame(std::string_view payload);

/// A record as it travels to a peer on the network: with the token of the settings, in AMF3, framed.
std::string networkFrame(const Value& record);
/// A record with the token of the settings, for a datagram; the caller's record is left alone.
Value withToken(const Value& record);

/// Whether a record from the network shows the token of the settings; the token is taken out. Without a
/// token in the settings nothing from the network is taken.
bool takeToken(const Value& record);

/// A path that a peer names: relative, and without a ".." piece, so that it stays inside the folder it is
/// joined to.
bool isInsidePath(std::string_view path);

}  // namespace debuglink

}  // namespace quorin
