/*
 * Plays a sprite-sheet animation by painting changed rectangles onto one lasting picture and
 * uploading that picture as a new texture per frame. playFromPath loads the files and calls begin,
 * which sorts the frames, makes the canvas and draws the first one. From there drawNext re-arms
 * its own timer until the frames run out, and end then reports through playFin_.
 */
#include "init/BitmapMovie.h"

#include "platform/audio/Sound.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"

namespace quorin::launcher {
namespace {

constexpr double kSoundDelayMs = 100;
constexpr double kLastFrameHoldMs = 500;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

std::string readFromApplication(std::string_view path) {
    return File(Folders::application()).child(path).read();
}

}  // namespace

BitmapMovie::BitmapMovie(Function initFin, Function playFin, int fps)
    : initFin_(std::move(initFin)), playFin_(std::move(playFin)), fps_(fps) {}

void BitmapMovie::playFromPath(const std::vector<std::string>& paths) {
    const bool hasBegun = guard("加载错误", [&] {
        for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
            if (path->ends_with(".mp3")) {
                // A sound that can't be loaded leaves sound_ null and the movie plays silently,
                // while a failing sheet ends the whole attempt.
                guardQuietly([&] { sound_ = Sound::fromBytes(readFromApplication(*path)); });
            } else {
                loadSheet(*path);
            }
        }
        begin();
    });
    if (!hasBegun) end();
}

void BitmapMovie::loadSheet(const std::string& path) {
    const auto sheet = decodePicture(readFromApplication(path));
    const Value map = json::parse(readFromApplication(text::beforeLast(path, ".") + ".json"));
    for (const auto& [key, record] : map["frames"].entries()) frames_.push_back({key.str(), record, sheet});
}

void BitmapMovie::begin() {
    // Keys compare as text, so "10" comes before "2"; numbers in frame names need leading zeros to
    // play in order.
    stableSort(frames_, [](const Frame& a, const Frame& b) { return a.key < b.key; });
    // With no frames at all, at(0) throws, and the guard in playFromPath turns that into an
    // immediate end.
    const Value first = frames_.at(0).record;
    const bool hasFullSize = first["fw"].isPresent() && first["fh"].isPresent();
    canvas_ = hasFullSize ? make<Picture>(first["fw"].toInt(), first["fh"].toInt(), kOpaqueBlack)
                          : make<Picture>(first["w"].toInt(), first["h"].toInt(), kOpaqueBlack);
    drawNext();
    readjustSize();
    guardQuietly(initFin_);
    Timer::setTimeout(bind(&BitmapMovie::playSound), kSoundDelayMs);
}

void BitmapMovie::drawNext() {
    if (next_ == frames_.size()) {
        isMovieComplete = true;
        timer_ = Timer::setTimeout(bind(&BitmapMovie::end), kLastFrameHoldMs);
        return;
    }

    const auto& [key, frame, sheet] = frames_[next_++];
    // At the default of 20 this is 50 frames a second.
    timer_ = Timer::setTimeout(bind(&BitmapMovie::drawNext), fps_);
    const auto at = [&frame = frame](Key field) { return frame.opt(field).numberOr(0); };
    // Pixels outside the rectangle stay from earlier frames, so no frame can be skipped. Fields
    // missing from the record count as 0.
    canvas_->copyPixels(*sheet, {at("x"), at("y"), at("w"), at("h")}, {at("fx"), at("fy")});
    if (texture()) texture()->dispose();
    setTexture(Texture::fromPicture(*canvas_));
}

void BitmapMovie::playSound() {
    if (sound_) sound_->play();
}

void BitmapMovie::end() {
    isMovieComplete = true;
    guardQuietly(playFin_);
}

void BitmapMovie::dispose() {
    Timer::clear(timer_);
    if (texture()) texture()->dispose();
    frames_.clear();
    canvas_ = nullptr;
    // The sound's timer isn't cleared; if it still fires, playSound finds null and does nothing.
    sound_ = nullptr;
    initFin_ = playFin_ = nullptr;
    removeFromParent();
    Image::dispose();
}

}  // namespace quorin::launcher
