#include "tooles/debug/DebugFrames.h"

#include <random>

#include "platform/net/MessageTag.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "runtime/codec/Amf3.h"

namespace quorin {
namespace {

/// More digits than any allowed length has.
constexpr size_t kLongestLengthLine = 10;
constexpr int kIdRange = 1000;

}  // namespace

FrameReader::FrameReader(size_t maxFrame) : maxFrame_(maxFrame) {}

bool FrameReader::feed(std::string_view bytes, const std::function<void(std::string_view)>& frame) {
    while (!broken_ && !bytes.empty()) {
        if (!inPayload_) {
            const char c = bytes.front();
            bytes.remove_prefix(1);
            if (c == '\n') {
                if (lengthLine_.empty()) {
                    broken_ = true;
                    break;
                }
                length_ = std::stoull(lengthLine_);
                lengthLine_.clear();
                inPayload_ = true;
                payload_.clear();
                payload_.reserve(length_);
            } else if (c < '0' || c > '9' || lengthLine_.size() == kLongestLengthLine) {
                broken_ = true;
            } else {
                lengthLine_ += c;
                if (std::stoull(lengthLine_) > maxFrame_) broken_ = true;
            }
            continue;
        }
        const size_t take = std::min(bytes.size(), length_ - payload_.size());
        payload_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (payload_.size() < length_) break;

        inPayload_ = false;
        const std::string whole = std::exchange(payload_, {});
        frame(whole);
    }
    // A frame of length 0 ends with its line feed.
    if (!broken_ && inPayload_ && length_ == 0) {
        inPayload_ = false;
        frame({});
    }
    return !broken_;
}

void FrameReader::clear() {
    lengthLine_.clear();
    inPayload_ = false;
    length_ = 0;
    payload_.clear();
    broken_ = false;
}

namespace debuglink {

int randomBelow(int count) {
    static std::random_device device;
    return std::uniform_int_distribution<int>(0, count - 1)(device);
}

std::string linkId() {
    return std::to_string(static_cast<long long>(Clock::date())) + "_" +
           std::to_string(randomBelow(kIdRange));
}

size_t maxFrame() {
    return static_cast<size_t>(Settings::current().debug.maxFrame);
}

std::string frame(std::string_view payload) {
    std::string framed = std::to_string(payload.size());
    framed += '\n';
    framed += payload;
    return framed;
}

std::string plain(const Value& recordOrBytes) {
    const auto given = recordOrBytes.as<Bytes>();
    return given ? std::string(given->view()) : amf3::encode(recordOrBytes);
}

std::string seal(const Value& recordOrBytes) {
    const std::string payload = plain(recordOrBytes);
    const std::string tag = messageTag(Settings::current().debug.token, payload);
    return amf3::encode(Value::record({{"ba", make<Bytes>(payload)}, {"mac", make<Bytes>(tag)}}));
}

std::string networkFrame(const Value& record) {
    return frame(seal(record));
}

std::optional<Value> unseal(std::string_view payload) {
    const Value outer = amf3::decode(payload);
    Ref<Bytes> inner;
    Ref<Bytes> tag;
    if (outer.isRecord()) {
        inner = outer["ba"].as<Bytes>();
        tag = outer["mac"].as<Bytes>();
    }
    // Only the two blocks are taken, so an envelope that holds itself, which any peer may send, is freed.
    amf3::release(outer);
    const std::string& token = Settings::current().debug.token;
    if (token.empty() || !inner || !tag) return std::nullopt;
    if (!sameTag(tag->view(), messageTag(token, inner->view()))) return std::nullopt;
    return amf3::decode(inner->view());
}

bool isInsidePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // "C:" and the like name a drive.
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string_view piece = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (piece == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace debuglink

}  // namespace quorin
