/*
 * Packs and unpacks whole buffers with zlib and liblzma. `run` picks the stream class for the
 * form, and both classes offer the same `state` and `step`, so the one template `pump` can drive
 * either. `pump` hands over the entire input at once and calls `step` with a fresh chunk of output
 * until the stream reports its end. Trouble in either library becomes an `Error` through `fail`,
 * and `tryUncompress` turns that into an empty result.
 */
#include "runtime/codec/Compression.h"

#define ZLIB_CONST
#include <lzma.h>
#include <zlib.h>

#include <array>
#include <limits>

#include "runtime/Error.h"

namespace quorin {
namespace {

enum class Direction { Pack, Unpack };

/// A zlib or deflate stream at work.
class DeflateStream {
public:
    DeflateStream(Direction direction, Compression form) : direction_(direction) {
        constexpr int kMemoryLevel = 8;
        // zlib takes a negative window size as the sign for bare deflate data, without header or
        // checksum.
        const int window = form == Compression::Zlib ? MAX_WBITS : -MAX_WBITS;
        const int status = direction == Direction::Unpack
                               ? inflateInit2(&state, window)
                               : deflateInit2(&state, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, kMemoryLevel,
                                              Z_DEFAULT_STRATEGY);
        if (status != Z_OK) fail("cannot start zlib: {}", zError(status));
    }
    // A copy would release the same library state a second time.
    DeflateStream(const DeflateStream&) = delete;
    ~DeflateStream() { direction_ == Direction::Unpack ? inflateEnd(&state) : deflateEnd(&state); }

    /// Fills the room it is given; true at the end of the stream.
    bool step() {
        // Packing may ask for Z_FINISH from the first call, because the whole input is already
        // there. Z_OK then means that the output room ran out and the call must be repeated.
        const int status =
            direction_ == Direction::Unpack ? inflate(&state, Z_NO_FLUSH) : deflate(&state, Z_FINISH);
        if (status == Z_OK || status == Z_STREAM_END) return status == Z_STREAM_END;
        // No progress was possible. As `pump` provides fresh room for each call, it is the input
        // that has run out.
        if (status == Z_BUF_ERROR) fail("bad deflate data: it is cut short");
        fail("bad deflate data: {}", state.msg ? state.msg : zError(status));
    }

    z_stream state{};

private:
    Direction direction_;
};

/// An LZMA stream at work.
class LzmaStream {
public:
    explicit LzmaStream(Direction direction) {
        // The header names the size of the dictionary; the strongest preset needs half of this.
        constexpr uint64_t kMostMemory = 128 << 20;
        lzma_options_lzma options;
        lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
        check(direction == Direction::Unpack ? lzma_alone_decoder(&state, kMostMemory)
                                             : lzma_alone_encoder(&state, &options));
    }
    LzmaStream(const LzmaStream&) = delete;
    ~LzmaStream() { lzma_end(&state); }

    // LZMA_FINISH says that no more input will come. liblzma reports LZMA_BUF_ERROR only after two
    // calls in a row without progress, so cut-short data may take one more round.
    bool step() { return check(lzma_code(&state, LZMA_FINISH)); }

    lzma_stream state{};

private:
    static bool check(lzma_ret status) {
        switch (status) {
            case LZMA_OK: return false;
            case LZMA_STREAM_END: return true;
            case LZMA_BUF_ERROR: fail("bad LZMA data: it is cut short");
            case LZMA_MEM_ERROR:
            case LZMA_MEMLIMIT_ERROR: fail("bad LZMA data: it asks for too much memory");
            case LZMA_FORMAT_ERROR:
            case LZMA_OPTIONS_ERROR: fail("bad LZMA data: its header is wrong");
            default: fail("bad LZMA data: it is damaged");
        }
    }
};

/// Drives a stream over the whole input. The output grows only as it comes, whatever a header promises.
template <class Stream>
std::string pump(Stream&& stream, std::string_view input, size_t limit) {
    // zlib counts its input in a `uInt`, and the cast below would silently drop the upper bits of
    // a larger size.
    if (input.size() > std::numeric_limits<uInt>::max())
        fail("{} bytes are too many for one stream", input.size());
    auto& state = stream.state;
    state.next_in = reinterpret_cast<const uint8_t*>(input.data());
    state.avail_in = static_cast<uInt>(input.size());

    std::string output;
    std::array<char, 32768> chunk;
    for (bool isDone = false; !isDone;) {
        state.next_out = reinterpret_cast<uint8_t*>(chunk.data());
        state.avail_out = chunk.size();
        isDone = stream.step();
        const size_t produced = chunk.size() - state.avail_out;
        // Compares with the room left instead of adding up, since a sum could overflow. The output
        // never exceeds `limit`, so the subtraction cannot wrap.
        if (produced > limit - output.size()) fail("the data unpacks to more than {} bytes", limit);
        output.append(chunk.data(), produced);
    }
    // The stream ended before the input did, so the bytes are not exactly one stream.
    if (state.avail_in > 0) fail("{} bytes follow the compressed data", state.avail_in);
    return output;
}

std::string run(Direction direction, Compression form, std::string_view input, size_t limit) {
    // The temporary stream lives until `pump` returns or throws, and its destructor then frees the
    // library's memory.
    if (form == Compression::Lzma) return pump(LzmaStream(direction), input, limit);
    return pump(DeflateStream(direction, form), input, limit);
}

}  // namespace

std::string compress(std::string_view bytes, Compression form) {
    return run(Direction::Pack, form, bytes, std::numeric_limits<size_t>::max());
}

std::string uncompress(std::string_view bytes, Compression form, size_t limit) {
    return run(Direction::Unpack, form, bytes, limit);
}

std::optional<std::string> tryUncompress(std::string_view bytes, Compression form) {
    try {
        // Only an `Error` counts as "not compressed"; `std::bad_alloc`, for one, still passes
        // through.
        return uncompress(bytes, form);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace quorin
