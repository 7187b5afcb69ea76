/*
 * Frees the media libraries' objects for `Owned`, and turns their negative results into exceptions
 * with a readable reason. Most of the free functions take the address of a pointer in order to
 * null it; here that is just the parameter, which suits a deleter.
 */
#include "platform/audio/codec/Libav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <mutex>

#include "runtime/Error.h"

namespace quorin::libav {

void Free::operator()(AVCodecContext* codec) const {
    avcodec_free_context(&codec);
}

void Free::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void Free::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void Free::operator()(SwrContext* resampler) const {
    swr_free(&resampler);
}

void Free::operator()(SwsContext* scaler) const {
    sws_freeContext(scaler);
}

int check(int result, std::string_view what) {
    if (result >= 0) return result;

    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    fail("{}: {}", what, reason);
}

void silenceLog() {
    static std::once_flag once;
    // The log level is shared by the whole process, so setting it once is enough.
    std::call_once(once, av_log_set_level, AV_LOG_QUIET);
}

}  // namespace quorin::libav
