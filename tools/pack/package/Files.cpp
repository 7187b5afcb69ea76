/*
 * Makes one file for the package, either by copying a source as it stands or by carrying out a
 * recipe. The ending left after the recipe's own is taken off chooses between picture, sound,
 * video, JSON and text. The bytes then go to the delivered resources or into the application,
 * depending on the folder of the source. Videos expand their recipe themselves, as their drawing
 * depends on the time.
 */
#include "package/Files.h"

#include <algorithm>

#include "art/Artist.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/picture/PictureFile.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "sound/Recipe.h"

namespace quorin::pack {
namespace {

constexpr std::string_view kRecipeExtension = ".yaml";
constexpr int kJpegQuality = 90;
/// As long as the longest sound.
constexpr double kLongestVideo = 300;
constexpr int kMostFramesPerSecond = 60;

/// Its picture is drawn again for each frame, with `$t` the seconds gone by.
std::string videoFile(Macros& macros, const Node& written) {
    // The drawing is held back, because `$t` has no value until a frame is painted.
    const Node source = macros.expand(written.without({"colors", "styles", "pieces", "draw"}));
    source.allowOnly("size seconds fps sound");
    const Node size = source.required("size");
    const std::vector<Sample> sound = source["sound"] ? samplesOf(source["sound"]) : std::vector<Sample>();

    MediaWriter::Video video{.width = toInt(size.point().x), .height = toInt(size.point().y), .sound = sound};
    if (const Node fps = source["fps"]) {
        video.framesPerSecond = fps.whole();
        if (video.framesPerSecond < 1 || video.framesPerSecond > kMostFramesPerSecond)
            fps.refuse("a video shows between 1 and {} frames a second", kMostFramesPerSecond);
    }
    const Node seconds = source.required("seconds");
    // Put as a negation so that NaN is refused too.
    if (!(seconds.number() > 0 && seconds.number() <= kLongestVideo))
        seconds.refuse("a video lasts more than 0 and at most {} seconds", kLongestVideo);
    // Even the shortest video has one frame: 0.01 seconds at 30 frames a second would round down
    // to 0, while 2.5 seconds give 75.
    video.frameCount = std::max(1, toInt(seconds.number() * video.framesPerSecond));
    // Runs during the encoding below, while the locals that it refers to are still alive. Frame 15
    // at 30 frames a second is drawn with `$t` at 0.5.
    video.paint = [&](int frame, std::span<uint32_t> pixels) {
        const Node time =
            Node::scalar(written.place(), toText(static_cast<double>(frame) / video.framesPerSecond));
        // Each frame is written out afresh, and counts against the bound of one source alone.
        Macros frameMacros(macros.content(), written);
        const Node drawing = frameMacros.expand(written.required("draw"), {{"t", time}});
        // The video's size is merged into the drawing, so that the art has the pixels which the
        // copy below takes.
        const Art art = Artist(frameMacros).draw(drawing.under("draw").merged(size.under("size")), 1);
        std::ranges::copy(art.pixels->pixels().first(pixels.size()), pixels.begin());
        // Released frame by frame, so that a long video does not hold all its pictures at once.
        art.pixels->dispose();
    };
    return MediaWriter::encodeMp4(video);
}

/// The first of the files that is there, such as a font of this machine.
std::string copiedFile(Content& content, const Node& candidates) {
    // The order of the candidates is their order of preference, and the later ones are not read.
    for (const Node& path : candidates.oneOrMany()) {
        if (File(path.text()).exists()) return content.read(path.text());
    }
    candidates.refuse("no such file is installed; scripts/setup should bring it");
}

std::string linesFile(const Node& source) {
    std::string lines;
    // The break is put before a line, so none follows the last.
    for (const Node& line : source.items()) lines += (lines.empty() ? "" : "\r\n") + line.text();
    return lines;
}

std::string madeFromRecipe(Workshop& workshop, const std::string& path, const std::string& name) {
    const Node written = workshop.content().parse(path);
    Macros macros(workshop.content(), written);
    // Has to come before body(), which would expand the drawing without a time.
    if (name.ends_with(".mp4")) return videoFile(macros, written);

    const Node source = macros.body();
    // Comes before the endings are looked at, so a copy may have any name.
    if (source["copyOf"]) return copiedFile(workshop.content(), source["copyOf"]);
    if (name.ends_with(".png") || name.ends_with(".jpg")) return pictureFile(macros, source, name);
    if (name.ends_with(".mp3")) return mp3Of(workshop, source);
    if (name.ends_with(".json")) return json::stringify(source.toValue());
    if (name.ends_with(".txt")) return linesFile(source);
    source.refuse("a recipe makes a png, jpg, mp3, mp4, json or txt file");
}

}  // namespace

std::string pictureFile(Macros& macros, const Node& picture, std::string_view fileName) {
    const Art art = Artist(macros).draw(picture, 1);
    // Any name that does not end in .jpg gives a PNG. The pixels must be encoded before they are
    // disposed of.
    std::string bytes =
        fileName.ends_with(".jpg") ? encodeJpeg(*art.pixels, kJpegQuality) : encodePng(*art.pixels);
    art.pixels->dispose();
    return bytes;
}

// Uses the first path only. From "files/menu/title.png.yaml" the folder in front and the recipe's
// ending are taken off, which leaves the name "title.png".
void packFile(Workshop& workshop, const std::vector<std::string>& paths) {
    const std::string& path = paths.front();
    const bool isRecipe = path.ends_with(kRecipeExtension);
    const std::string written = text::after(path, "/");
    const std::string name = fileNameOf(isRecipe ? text::beforeLast(written, kRecipeExtension) : written);
    const std::string bytes = isRecipe ? madeFromRecipe(workshop, path, name) : workshop.content().read(path);

    const Node source = workshop.content().top(path);
    // Sources under "files/" are delivered under their bare name, without their subfolders. The
    // rest are offered under that name and added to the application.
    if (path.starts_with("files/")) return workshop.deliver("res/" + name, bytes, source);
    workshop.offer("application:" + name, written, source);
    workshop.addToApplication(name, bytes);
}

}  // namespace quorin::pack
