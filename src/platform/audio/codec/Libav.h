#pragma once

#include <memory>
#include <string_view>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

/// Ownership and errors for the media libraries, shared by the reader and the writer.
namespace quorin::libav {

struct Free {
    void operator()(AVCodecContext* codec) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* resampler) const;
    void operator()(SwsContext* scaler) const;
};

template <class T>
using Owned = std::unique_ptr<T, Free>;

/// Takes over what an allocator gave; throws when that is null.
template <class T>
Owned<T> own(T* allocated) {
    if (!allocated) throw std::bad_alloc();
    return Owned<T>(allocated);
}

/// Throws "`what`: the library's reason" for a negative result, and gives any other back.
int check(int result, std::string_view what);

/// Keeps the libraries from writing to the standard error stream.
void silenceLog();

}  // namespace quorin::libav
