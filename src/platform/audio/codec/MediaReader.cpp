/*
 * Decodes media into 48 kHz stereo samples and 32-bit pixels. A `Source` owns the open file; its
 * `decode` asks a track's decoder for a frame and feeds it packets from the track's queue or, when
 * that is empty, from the file, queueing the other track's packets on the way. `nextSound` and
 * `nextFrame` pass frames through a converter and skip those that come out empty. Both tracks
 * share one frame, so it must be converted before the next `decode`. A seek has to clear the
 * queues, the decoders and the resampler alike.
 */
#include "platform/audio/codec/MediaReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <tuple>

#include "platform/audio/codec/Libav.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace quorin {

using libav::check;
using libav::own;
using libav::Owned;

namespace {

// Playlists and the like are left out: they could name other files and addresses.
constexpr const char* kFormats = "mp3,wav,ogg,mov,flv,matroska";
// 15 seconds.
constexpr const char* kServerPatienceMicroseconds = "15000000";
/// How much may be read past for one track before it counts as ended.
constexpr size_t kMostQueuedBytes = 64 << 20;
constexpr int kLowestSampleRate = 4000;

/// Lets the demuxer read bytes in memory.
class MemoryInput {
public:
    // The I/O context keeps `this` for its callbacks, so the object must neither be copied nor
    // move.
    explicit MemoryInput(std::string_view bytes) : bytes_(bytes) {
        constexpr int kBufferSize = 4096;
        auto* const buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
        if (buffer) io_ = avio_alloc_context(buffer, kBufferSize, 0, this, read, nullptr, seek);
        if (!io_) throw std::bad_alloc();
    }
    MemoryInput(const MemoryInput&) = delete;
    ~MemoryInput() {
        // The library may have replaced the buffer that it was given, so the one to free is the
        // context's current one, and it has to go before the context does.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    AVIOContext* io() const { return io_; }

private:
    static int read(void* opaque, uint8_t* into, int wanted) {
        auto& self = *static_cast<MemoryInput*>(opaque);
        // `copy` throws for a position beyond the end, which `seek` never lets in. At the end
        // itself it copies 0 bytes, and that is reported as the end of the file.
        const size_t count = self.bytes_.copy(reinterpret_cast<char*>(into), wanted, self.position_);
        self.position_ += count;
        return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
    }

    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto& self = *static_cast<MemoryInput*>(opaque);
        const int64_t size = std::ssize(self.bytes_);
        // The library asks for the size through this same callback, and the position must not
        // change then.
        if (whence == AVSEEK_SIZE) return size;
        if (whence != SEEK_SET || offset < 0 || offset > size) return AVERROR(EINVAL);
        self.position_ = offset;
        return offset;
    }

    std::string_view bytes_;
    size_t position_ = 0;
    AVIOContext* io_ = nullptr;
};

/// One stream of the file: its decoder, and the packets that were read while looking for another's.
struct Track {
    void forgetPackets() {
        packets.clear();
        queuedBytes = 0;
    }

    const AVStream* stream = nullptr;
    Owned<AVCodecContext> decoder;
    std::deque<Owned<AVPacket>> packets;
    size_t queuedBytes = 0;
    /// Of the frame decoded last.
    double time = 0;
    // True until `openTrack` succeeds, so a track that is missing or was not wanted gives no
    // frames and takes no packets.
    bool hasEnded = true;
};

}  // namespace

/// The open file, which hands out the decoded frames of its two tracks.
class MediaReader::Source {
public:
    explicit Source(std::string_view bytes) : memory_(std::make_unique<MemoryInput>(bytes)) {
        // The address is empty because `open` installs `memory_` as the input, which is why
        // `memory_` is set up first.
        open("", "none", nullptr);
    }
    Source(const std::string& address, const char* protocols, const std::atomic<bool>* isCancelled) {
        open(address, protocols, isCancelled);
    }

    // An unknown duration is a large negative number, which becomes 0. The library counts in
    // microseconds, so 2,500,000 gives 2.5.
    double duration() const { return std::max<int64_t>(format_->duration, 0) / double{AV_TIME_BASE}; }

    /// False when the file has no such track that can be decoded.
    bool openTrack(Track& track, AVMediaType type) {
        const AVCodec* codec = nullptr;
        const int index = av_find_best_stream(format_.get(), type, -1, -1, &codec, 0);
        if (index < 0) return false;

        track.stream = format_->streams[index];
        track.decoder = own(avcodec_alloc_context3(codec));
        check(avcodec_parameters_to_context(track.decoder.get(), track.stream->codecpar), "bad track header");
        track.decoder->pkt_timebase = track.stream->time_base;
        // Has to be set before the decoder is opened. It limits the area, not the sides: 8192 by
        // 1024 would pass here, and it is `PictureConverter` that refuses a video which begins
        // with such a side.
        track.decoder->max_pixels = int64_t{kLargestSide} * kLargestSide;
        check(avcodec_open2(track.decoder.get(), codec, nullptr), "cannot start the decoder");
        track.hasEnded = false;
        return true;
    }

    /// Good until the next call; null at the track's end.
    const AVFrame* decode(Track& track) {
        bool isDraining = false;
        while (!track.hasEnded) {
            const int result = avcodec_receive_frame(track.decoder.get(), frame_.get());
            if (result >= 0) {
                noteTime(track);
                return frame_.get();
            }
            // Before draining, an error other than the end just leads to the next packet, whether
            // the decoder wants more input or met damaged data. After the null packet, any error
            // ends the track, so the loop cannot go round forever.
            track.hasEnded = result == AVERROR_EOF || isDraining;
            if (track.hasEnded) break;

            // No packet asks the decoder for what it still holds.
            const auto packet = nextPacket(track);
            isDraining = !packet;
            // The result is ignored, so a packet that the decoder refuses is passed over.
            avcodec_send_packet(track.decoder.get(), packet.get());
        }
        return nullptr;
    }

    bool seek(double time) {
        // Callers count from 0, but a file's own clock may not. With a start time of 1.4, a seek
        // to 10 seconds looks for 11,400,000 microseconds.
        const int64_t target = toInt64((time + startTime()) * AV_TIME_BASE);
        if (av_seek_frame(format_.get(), -1, target, AVSEEK_FLAG_BACKWARD) < 0) return false;

        // Queued packets and the decoders' contents belong to the old place. Clearing `hasEnded`
        // lets a track that had run out play again.
        for (Track* track : {&sound, &pictures}) {
            if (!track->decoder) continue;
            avcodec_flush_buffers(track->decoder.get());
            track->forgetPackets();
            track->hasEnded = false;
        }
        return true;
    }

    Track sound;
    Track pictures;

private:
    struct Close {
        void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    };

    void open(const std::string& address, const char* protocols, const std::atomic<bool>* isCancelled) {
        libav::silenceLog();
        AVFormatContext* format = avformat_alloc_context();
        if (!format) throw std::bad_alloc();
        // The library does not close an input that was supplied to it, so `memory_` remains the
        // owner.
        if (memory_) format->pb = memory_->io();
        // The library calls this while it waits, and gives up once the result is not 0. The flag
        // must therefore outlive the source.
        if (isCancelled) {
            format->interrupt_callback = {
                [](void* flag) -> int { return *static_cast<std::atomic<bool>*>(flag); },
                const_cast<std::atomic<bool>*>(isCancelled)};
        }

        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kFormats, 0);
        av_dict_set(&options, "protocol_whitelist", protocols, 0);
        av_dict_set(&options, "tls_verify", "1", 0);
        av_dict_set(&options, "rw_timeout", kServerPatienceMicroseconds, 0);
        const int result = avformat_open_input(&format, address.c_str(), nullptr, &options);
        // Options that nothing took up are still in the dictionary, whether opening worked or not.
        av_dict_free(&options);
        // A failed open has already freed the context, so `format_` may take it over only after
        // this check.
        check(result, "not a readable sound or video");

        format_.reset(format);
        check(avformat_find_stream_info(format, nullptr), "not a readable sound or video");
    }

    double startTime() const {
        return format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time / double{AV_TIME_BASE};
    }

    void noteTime(Track& track) const {
        const int64_t stamp = frame_->best_effort_timestamp;
        // A frame without a stamp keeps the time of the one before. In units of 1/1000 second,
        // stamp 2500 with a start time of 0.5 gives 2 seconds.
        if (stamp != AV_NOPTS_VALUE) track.time = stamp * av_q2d(track.stream->time_base) - startTime();
    }

    Owned<AVPacket> nextPacket(Track& track) {
        while (track.packets.empty()) {
            // A null packet makes `decode` drain the decoder and end the track, so a track whose
            // packets have stopped cannot make the other's queue take in the whole file.
            if (sound.queuedBytes + pictures.queuedBytes > kMostQueuedBytes) return nullptr;
            auto packet = own(av_packet_alloc());
            if (av_read_frame(format_.get(), packet.get()) < 0) return nullptr;
            enqueue(std::move(packet));
        }
        auto packet = std::move(track.packets.front());
        track.packets.pop_front();
        track.queuedBytes -= packet->size;
        return packet;
    }

    void enqueue(Owned<AVPacket> packet) {
        // Whatever is not the sound stream's goes to `pictures` for now; the next line drops it if
        // it belongs to neither.
        Track& track = sound.stream && sound.stream->index == packet->stream_index ? sound : pictures;
        // `hasEnded` is tested first because `stream` is null for a track that was never opened.
        // Empty packets are dropped since the decoder could take one for the end of the stream.
        if (track.hasEnded || track.stream->index != packet->stream_index || packet->size == 0) return;
        track.queuedBytes += packet->size;
        track.packets.push_back(std::move(packet));
    }

    // Declared before `format_` and so destroyed after it, as the open format still points to this
    // input.
    std::unique_ptr<MemoryInput> memory_;
    std::unique_ptr<AVFormatContext, Close> format_;
    Owned<AVFrame> frame_ = own(av_frame_alloc());
};

/// Brings sound of any rate and layout to the mixer's.
class MediaReader::SoundConverter {
public:
    /// Empty for a frame that makes no sense.
    std::vector<Sample> convert(const AVFrame& frame) {
        const Shape shape{frame.format, frame.sample_rate, frame.ch_layout.nb_channels};
        // Format, rate or channel count can change in the middle of a stream, and a resampler is
        // set up for one combination.
        if (!resampler_ || shape != shape_) {
            shape_ = shape;
            resampler_ = resamplerFor(frame);
        }
        return resample(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    /// The few samples that a change of rate holds back.
    std::vector<Sample> finish() {
        // Null input tells the resampler to hand out what it still holds.
        auto rest = resample(nullptr, 0);
        // Without a resampler `resample` gives nothing, so repeated calls at the end of the sound
        // stay empty. The next `convert` makes a new one.
        resampler_.reset();
        return rest;
    }

private:
    using Shape = std::tuple<int, int, int>;

    static Owned<SwrContext> resamplerFor(const AVFrame& frame) {
        // At the lowest rate taken, one sample becomes 48,000 / 4,000 = 12, which bounds how much
        // a frame can grow.
        if (frame.sample_rate < kLowestSampleRate) return nullptr;

        AVChannelLayout from;
        AVChannelLayout stereo;
        av_channel_layout_default(&from, frame.ch_layout.nb_channels);
        av_channel_layout_default(&stereo, 2);
        SwrContext* made = nullptr;
        swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, kSampleRate, &from,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        Owned<SwrContext> resampler(made);
        if (!resampler) return nullptr;

        // Mono is heard at its full level on both sides.
        constexpr double kToBothSides[] = {1, 1};
        // The matrix counts only if it is set before `swr_init`.
        if (from.nb_channels == 1) swr_set_matrix(made, kToBothSides, 1);
        return swr_init(made) < 0 ? nullptr : std::move(resampler);
    }

    std::vector<Sample> resample(const uint8_t** input, int count) {
        if (!resampler_) return {};

        // This is an upper limit that includes samples held back by earlier calls; the vector is
        // cut down afterwards to what was really written.
        const int room = std::max(swr_get_out_samples(resampler_.get(), count), 0);
        std::vector<Sample> samples(room);
        // A `Sample` is a left and a right 16-bit value side by side, just as interleaved stereo
        // is laid out, so the resampler can write straight into the vector.
        auto* output = reinterpret_cast<uint8_t*>(samples.data());
        if (room > 0) samples.resize(std::max(swr_convert(resampler_.get(), &output, room, input, count), 0));
        return samples;
    }

    Owned<SwrContext> resampler_;
    Shape shape_;
};

/// Brings pictures of any format to plain pixels, at the size that the video began with.
class MediaReader::PictureConverter {
public:
    PictureConverter(int width, int height) : width(width), height(height) {
        if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
            fail("a video cannot be {} by {} pixels", width, height);
        }
    }

    /// Empty for a frame that makes no sense.
    std::vector<uint32_t> convert(const AVFrame& frame) {
        // The call either gives the old scaler back or frees it and makes another, so ownership
        // must be released to it first. Each frame's own size is passed in, so a video that
        // changes size is still scaled to `width` by `height`.
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                           static_cast<AVPixelFormat>(frame.format), width, height,
                                           AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return {};

        const int* const colors = sws_getCoefficients(frame.colorspace);
        // 1.0 in 16.16 fixed point, for contrast and saturation.
        constexpr int kUnchanged = 1 << 16;
        sws_setColorspaceDetails(scaler_.get(), colors, frame.color_range == AVCOL_RANGE_JPEG, colors, 1, 0,
                                 kUnchanged, kUnchanged);

        // The scaler writes whole vectors, so it needs rows with slack.
        if (!padded_->data[0]) {
            padded_->format = AV_PIX_FMT_RGB32;
            padded_->width = width;
            padded_->height = height;
            check(av_frame_get_buffer(padded_.get(), 64), "no room for a video frame");
        }
        sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, padded_->data,
                  padded_->linesize);

        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Rows are copied one by one because of their padding: 100 pixels fill 400 bytes, but
            // with an alignment of 64 the next row starts at least 448 bytes on.
            const auto* row = reinterpret_cast<const uint32_t*>(padded_->data[0] + y * padded_->linesize[0]);
            pixels.insert(pixels.end(), row, row + width);
        }
        return pixels;
    }

    const int width;
    const int height;

private:
    Owned<SwsContext> scaler_;
    Owned<AVFrame> padded_ = own(av_frame_alloc());
};

std::unique_ptr<MediaReader> MediaReader::fromBytes(std::string_view bytes, Wanted wanted) {
    return std::unique_ptr<MediaReader>(new MediaReader(std::make_unique<Source>(bytes), wanted));
}

std::unique_ptr<MediaReader> MediaReader::fromFile(const std::string& path, Wanted wanted) {
    // The prefix keeps a path that contains a colon from being read as an address with some other
    // protocol.
    auto source = std::make_unique<Source>("file:" + path, "file", nullptr);
    return std::unique_ptr<MediaReader>(new MediaReader(std::move(source), wanted));
}

std::unique_ptr<MediaReader> MediaReader::fromWeb(const std::string& address, Wanted wanted,
                                                  const std::atomic<bool>& isCancelled) {
    auto source = std::make_unique<Source>(address, "http,https,tcp,tls", &isCancelled);
    return std::unique_ptr<MediaReader>(new MediaReader(std::move(source), wanted));
}

MediaReader::MediaReader(std::unique_ptr<Source> source, Wanted wanted)
    : source_(std::move(source)), sound_(std::make_unique<SoundConverter>()) {
    // The result is ignored: a video may be silent, and `nextSound` then gives nothing from the
    // start.
    source_->openTrack(source_->sound, AVMEDIA_TYPE_AUDIO);
    if (wanted == Wanted::Sound) return;

    if (!source_->openTrack(source_->pictures, AVMEDIA_TYPE_VIDEO)) fail("there are no pictures in the data");
    const AVCodecContext& decoder = *source_->pictures.decoder;
    // The size that the decoder reports at opening becomes the size of every frame handed out.
    pictures_ = std::make_unique<PictureConverter>(decoder.width, decoder.height);
}

MediaReader::~MediaReader() = default;

double MediaReader::duration() const {
    return source_->duration();
}

int MediaReader::width() const {
    return pictures_ ? pictures_->width : 0;
}

int MediaReader::height() const {
    return pictures_ ? pictures_->height : 0;
}

std::optional<MediaReader::SoundPiece> MediaReader::nextSound() {
    while (const AVFrame* frame = source_->decode(source_->sound)) {
        auto samples = sound_->convert(*frame);
        if (!samples.empty()) return SoundPiece{source_->sound.time, std::move(samples)};
    }
    // The track has ended, but the resampler may still hold samples. They go out as one last
    // piece, and the call after that finds nothing.
    auto rest = sound_->finish();
    if (rest.empty()) return std::nullopt;
    return SoundPiece{source_->sound.time, std::move(rest)};
}

std::optional<MediaReader::Frame> MediaReader::nextFrame() {
    // If pictures were not wanted, their track counts as ended and the loop is not entered, so the
    // null `pictures_` is not used.
    while (const AVFrame* frame = source_->decode(source_->pictures)) {
        auto pixels = pictures_->convert(*frame);
        if (!pixels.empty()) return Frame{source_->pictures.time, std::move(pixels)};
    }
    return std::nullopt;
}

bool MediaReader::seek(double time) {
    if (!source_->seek(time)) return false;
    // Throws away samples held back from before the jump, which would otherwise be heard at the
    // new place.
    sound_->finish();
    return true;
}

}  // namespace quorin
