/*
 * Encodes samples and painted pictures with libav into a container that is built in memory, and
 * returns its bytes as a string. A track opens its encoder and adds its stream on construction, so
 * all tracks must exist before the header is written. Frames then pass from the track through its
 * encoder to the shared file. At the end each track drains its encoder, and only then does the
 * file write its trailer and copy out the bytes. Tracks refer to the file and to the caller's
 * data, which must outlive them.
 */
#include "platform/audio/codec/MediaWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/audio/codec/Libav.h"
#include "runtime/Error.h"

namespace quorin::MediaWriter {
namespace {

using libav::check;
using libav::own;
using libav::Owned;

constexpr int kVideoSoundKilobits = 128;

/// A media file that grows in memory.
class File {
public:
    explicit File(const char* formatName) {
        libav::silenceLog();
        AVFormatContext* format = nullptr;
        check(avformat_alloc_output_context2(&format, nullptr, formatName, nullptr), "no such file format");
        // Owned before the next call that can throw, so a failure there still frees the context;
        // `Close` therefore has to cope with a null `pb`.
        format_.reset(format);
        format->flags |= AVFMT_FLAG_BITEXACT;
        check(avio_open_dyn_buf(&format->pb), "no room for the file");
    }

    /// Starts the encoder and gives it a stream of its own.
    AVStream* addStream(AVCodecContext& encoder) {
        encoder.flags |= AV_CODEC_FLAG_BITEXACT;
        // Such formats keep the codec's setup data in the file header instead of the stream. The
        // encoder must know this before it is opened.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(&encoder, nullptr, nullptr), "cannot start the encoder");

        AVStream* const stream = avformat_new_stream(format_.get(), nullptr);
        if (!stream) throw std::bad_alloc();
        // Only a wish: writing the header may change the stream's time base, which is why `write`
        // reads it afresh for each packet.
        stream->time_base = encoder.time_base;
        check(avcodec_parameters_from_context(stream->codecpar, &encoder), "cannot describe the track");
        return stream;
    }

    void begin() { check(avformat_write_header(format_.get(), nullptr), "cannot begin the file"); }

    /// No frame takes what the encoder still holds.
    void write(AVCodecContext& encoder, const AVStream& stream, const AVFrame* frame) {
        // The loop below empties the encoder after each frame, so it has room for the next. A null
        // frame starts the drain, after which the encoder accepts no more frames.
        check(avcodec_send_frame(&encoder, frame), "cannot encode");
        const auto packet = own(av_packet_alloc());
        while (true) {
            const int result = avcodec_receive_packet(&encoder, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result, "cannot encode");

            // One tick of the encoder's time base, which for pictures is one frame. It must be set
            // before rescaling: at 1/30 to 1/15360, a duration of 1 becomes 512.
            if (packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet.get(), encoder.time_base, stream.time_base);
            packet->stream_index = stream.index;
            // Takes over the packet's data and leaves the packet blank, so the loop can use it
            // again. Packets may be held back here to put the streams in order of time.
            check(av_interleaved_write_frame(format_.get(), packet.get()), "cannot write to the file");
        }
    }

    std::string finish() {
        check(av_write_trailer(format_.get()), "cannot finish the file");
        uint8_t* bytes = nullptr;
        // The buffer still belongs to the context, so it is copied here and freed later by
        // `Close`.
        const int size = avio_get_dyn_buf(format_->pb, &bytes);
        return std::string(reinterpret_cast<const char*>(bytes), size);
    }

private:
    // Freeing the context does not free the memory buffer behind `pb`, so that is closed and
    // released first.
    struct Close {
        void operator()(AVFormatContext* format) const {
            uint8_t* bytes = nullptr;
            if (format->pb) avio_close_dyn_buf(format->pb, &bytes);
            av_free(bytes);
            avformat_free_context(format);
        }
    };

    std::unique_ptr<AVFormatContext, Close> format_;
};

Owned<AVCodecContext> encoderNamed(const char* name) {
    const AVCodec* const codec = avcodec_find_encoder_by_name(name);
    if (!codec) fail("the encoder {} is not installed", name);
    return own(avcodec_alloc_context3(codec));
}

class SoundTrack {
public:
    SoundTrack(File& file, std::span<const Sample> samples, int kilobitsPerSecond)
        : file_(file), samples_(samples), encoder_(encoderNamed("libmp3lame")) {
        encoder_->sample_fmt = AV_SAMPLE_FMT_S16P;
        encoder_->sample_rate = kSampleRate;
        // One tick is one sample, so a frame's timestamp is simply the index of its first sample.
        encoder_->time_base = {1, kSampleRate};
        encoder_->bit_rate = int64_t{kilobitsPerSecond} * 1000;
        av_channel_layout_default(&encoder_->ch_layout, 2);
        stream_ = file.addStream(*encoder_);
    }

    // Writes whole encoder frames, so it may run past `end` by less than one. With a frame size of
    // 1152, an `end` of 1470 writes 2304 samples, and a following 2940 brings that to 3456. Only
    // the last frame of the sound may be shorter.
    void writeUpTo(size_t end) {
        while (written_ < std::min(end, samples_.size())) {
            const size_t count = std::min<size_t>(encoder_->frame_size, samples_.size() - written_);
            file_.write(*encoder_, *stream_, frameOf(samples_.subspan(written_, count)).get());
            written_ += count;
        }
    }

    void finish() {
        writeUpTo(samples_.size());
        file_.write(*encoder_, *stream_, nullptr);
    }

private:
    // Format, sample count and layout must be set before the buffer is allocated, as they decide
    // its size. The format is planar, so left and right go to separate planes.
    Owned<AVFrame> frameOf(std::span<const Sample> samples) const {
        auto frame = own(av_frame_alloc());
        frame->format = encoder_->sample_fmt;
        frame->nb_samples = static_cast<int>(samples.size());
        frame->pts = static_cast<int64_t>(written_);
        av_channel_layout_default(&frame->ch_layout, 2);
        check(av_frame_get_buffer(frame.get(), 0), "no room for sound");
        for (size_t i = 0; i < samples.size(); ++i) {
            reinterpret_cast<int16_t*>(frame->data[0])[i] = samples[i].left;
            reinterpret_cast<int16_t*>(frame->data[1])[i] = samples[i].right;
        }
        return frame;
    }

    File& file_;
    std::span<const Sample> samples_;
    Owned<AVCodecContext> encoder_;
    const AVStream* stream_ = nullptr;
    size_t written_ = 0;
};

class PictureTrack {
public:
    PictureTrack(File& file, const Video& video)
        : file_(file), video_(video), encoder_(encoderNamed("libx264")) {
        encoder_->width = video.width;
        encoder_->height = video.height;
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder_->colorspace = AVCOL_SPC_SMPTE170M;  // What the scaler produces.
        encoder_->time_base = {1, video.framesPerSecond};
        encoder_->gop_size = video.framesPerSecond;
        encoder_->thread_count = 1;  // The bytes would depend on the number of threads.
        // Encoder options have to be set before `addStream` opens the encoder.
        av_opt_set(encoder_->priv_data, "preset", "veryfast", 0);
        stream_ = file.addStream(*encoder_);

        scaler_ = own(sws_getContext(video.width, video.height, AV_PIX_FMT_0RGB32, video.width, video.height,
                                     encoder_->pix_fmt, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT,
                                     nullptr, nullptr, nullptr));
    }

    void write(int index) {
        // The scaler reads whole vectors, so a little beyond the last pixel.
        constexpr size_t kSlack = 64;
        const size_t count = static_cast<size_t>(video_.width) * video_.height;
        // Zeroed anew for each frame, so pixels that `paint` leaves alone come out black. `paint`
        // is given the picture only, without the slack.
        std::vector<uint32_t> pixels(count + kSlack);
        video_.paint(index, std::span(pixels).first(count));

        const auto frame = own(av_frame_alloc());
        frame->format = encoder_->pix_fmt;
        frame->width = video_.width;
        frame->height = video_.height;
        frame->pts = index;
        check(av_frame_get_buffer(frame.get(), 0), "no room for a video frame");

        const uint8_t* const planes[4] = {reinterpret_cast<const uint8_t*>(pixels.data())};
        const int strides[4] = {video_.width * static_cast<int>(sizeof(uint32_t))};
        sws_scale(scaler_.get(), planes, strides, 0, video_.height, frame->data, frame->linesize);
        file_.write(*encoder_, *stream_, frame.get());
    }

    void finish() { file_.write(*encoder_, *stream_, nullptr); }

private:
    File& file_;
    const Video& video_;
    Owned<AVCodecContext> encoder_;
    Owned<SwsContext> scaler_;
    const AVStream* stream_ = nullptr;
};

}  // namespace

std::string encodeMp3(std::span<const Sample> samples, int kilobitsPerSecond) {
    if (samples.empty()) fail("a sound needs at least one sample");

    File file("mp3");
    SoundTrack sound(file, samples, kilobitsPerSecond);
    file.begin();
    sound.finish();
    return file.finish();
}

std::string encodeMp4(const Video& video) {
    // The pixel format stores one colour sample for each block of 2 by 2 pixels, so an odd side
    // would leave half a block.
    if (video.width < 2 || video.height < 2 || video.width % 2 != 0 || video.height % 2 != 0) {
        fail("a video needs an even width and height, not {} by {}", video.width, video.height);
    }
    if (video.frameCount < 1 || video.framesPerSecond < 1) fail("a video needs frames and a frame rate");

    File file("mp4");
    PictureTrack pictures(file, video);
    std::optional<SoundTrack> sound;
    if (!video.sound.empty()) sound.emplace(file, video.sound, kVideoSoundKilobits);

    file.begin();
    for (int index = 0; index < video.frameCount; ++index) {
        pictures.write(index);
        // Brings the sound up to the end of this picture, so that neither stream runs far ahead.
        // Multiplying before dividing keeps rounding from adding up: at 44100 samples and 24
        // frames a second, the ends are 1837, then 3675.
        if (sound) sound->writeUpTo(static_cast<size_t>(index + 1) * kSampleRate / video.framesPerSecond);
    }
    pictures.finish();
    // Also writes the sound that lasts longer than the pictures.
    if (sound) sound->finish();
    return file.finish();
}

}  // namespace quorin::MediaWriter
