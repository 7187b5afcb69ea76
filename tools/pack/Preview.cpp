/*
 * Draws chosen frames of a packed clip, or one frame each of a library's entries, into a single
 * PNG by running the engine itself. Preview::draw starts the engine, loads the library and lets
 * ContactSheet work in passes: pick the frames as strips, play each strip to find the area it
 * covers, play it again to draw its cells, then lay out the cells. The engine's settings, clock,
 * stage and trace sink are shared by the whole process. Errors it logs gather in loggedErrors and
 * fail the run after the sheet is written.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>

#include "logic/storage/AirLoadFile.h"
#include "movie/IMovieDisplay.h"
#include "movie/ZBlendMode.h"
#include "movie/clip/ZClip.h"
#include "package/Workshop.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/font/TextBlock.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::pack {
namespace {

constexpr Rect kScreen{0, 0, 1280, 720};
// Limits the wait for the library and for each frame. When it passes, load() still looks for the
// library, and play() jumps to the frame.
constexpr double kLongestWait = 60'000;
constexpr double kLargestZoom = 2;
constexpr double kMargin = 8;
constexpr int kGap = 4;
constexpr uint32_t kSheetColor = 0xFF202024;
constexpr uint32_t kCellColor = 0xFF77808C;

std::string loggedErrors;

void hear(std::string_view line, Severity severity) {
    if (severity == Severity::Error) loggedErrors += fmt::format("\n    {}", line);
}

/// As much of the game as a clip needs: a screen on virtual time, and the packed files.
void startEngine(const File& installed, const File& shipped) {
    // SDL reads this when it opens its audio, so it is set before the engine starts. The dummy
    // driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", true);
    // For content/installed this is content/preview, beside the packed files rather than among
    // them.
    Settings::current().dataDir = installed.parent().child("preview").nativePath();
    setTraceSink(hear);
    Clock::useVirtualTime();
    Util::tmpDirectoryPath = installed.nativePath();
    Util::applicationDirectoryPath = shipped.nativePath();
    Util::vmDir = text::afterLast(kTableFolder, "/");
    Util::getFileByteArray = AirLoadFile::getFileByteArray;
    Util::getFileByteArraySync = AirLoadFile::getFileByteArraySync;
    ZBlendMode::registerAll();

    NativeStage::instance()->setWindowSize(kScreen.width, kScreen.height);
    const auto screen = make<Screen>(kScreen, [] { return make<Sprite>(); });
    screen->start();
    EventLoop::runFor(0);
    Util::setStage(screen->stage(), screen->root());
}

Value load(const std::string& library, const File& installed) {
    const auto assets = ZAssetManager::getInstance();
    // The game keeps this one loaded, so clips use it without naming it in `rely`.
    if (installed.child("res/other/effect.zmc").exists()) assets->addLoad("effect", "other");
    assets->addLoad(text::afterLast(library, "/"), text::beforeLast(library, "/"));

    // Shared with the callback, so that a progress call after the wait has run out still finds
    // live memory.
    const auto isDone = std::make_shared<bool>(false);
    assets->loadQueue([isDone](double progress) { *isDone = progress >= 1; });
    EventLoop::runUntil([&] { return *isDone; }, kLongestWait);

    const Value object = assets->getLibObj(text::afterLast(library, "/"));
    if (object.isAbsent()) fail("there is no library {}; name it as folder/name{}", library, loggedErrors);
    return object;
}

/// Some frames of one label, clip or picture, shown side by side.
struct Strip {
    std::string name;
    // Empty for a whole clip or a picture: play() then names no label, the caption uses the name,
    // and the strip does not begin a row.
    std::string label;
    std::vector<int> frames;
    /// The part of the clip's own space that the cells show.
    Rect view;
};

// Picks at most the given number of frames from begin up to, but not including, end; with two or
// more, the first and last are among them. For 10, 30 and 5 the offsets are i * 19 / 4, which
// gives 10, 14, 19, 24 and 29. A shorter range gives each frame once, an empty one none.
std::vector<int> spread(int begin, int end, int most) {
    const int count = std::min(end - begin, most);
    std::vector<int> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(begin + (count > 1 ? i * (end - begin - 1) / (count - 1) : 0));
    return frames;
}

// Areas with a type are yellow for areaType 3 and blue otherwise; those without are green if they
// have an id and red if not.
uint32_t colorOf(const Value& area) {
    if (area["type"].isPresent()) return area["areaType"] == 3 ? 0xFFFFFF00 : 0xFF2060FF;
    return area["id"].isPresent() ? 0xFF00FF60 : 0xFFFF0000;
}

void outline(Picture& picture, const Rect& box, uint32_t color) {
    for (const double y : {box.top(), box.bottom()}) picture.fillRect({box.x, y, box.width, 1}, color);
    for (const double x : {box.left(), box.right()}) picture.fillRect({x, box.y, 1, box.height}, color);
}

// Good for one draw(), since cells_ is only added to, and for no longer than the Preview it refers
// to.
class ContactSheet {
public:
    ContactSheet(const Preview& options, Value library) : options_(options), library_(std::move(library)) {}

    Ref<Picture> draw() {
        const bool isCatalogue = options_.clip == "*" || options_.clip == "pictures";
        std::vector<Strip> strips = isCatalogue ? catalogue() : stripsOf(options_.clip);
        if (strips.empty()) fail("there is nothing to show");

        size_t columns = isCatalogue ? std::min<size_t>(strips.size(), options_.framesPerRow) : 1;
        // Every strip is looked at before a cell is drawn, because the longest sets the cell
        // width: 8 frames on 1600 pixels leave 1600 / 8 - 4 = 196 for each.
        for (Strip& strip : strips) {
            measure(strip);
            columns = std::max(columns, strip.frames.size());
        }
        for (const Strip& strip : strips)
            addCells(strip, options_.width / static_cast<double>(columns) - kGap);
        return compose();
    }

private:
    using Visit = std::function<void(const Ref<DisplayObject>& display, int frame)>;

    Value clips() const {
        return library_["moveDataObj"].isPresent() ? library_["moveDataObj"]["mcObjs"] : library_["mcObjs"];
    }

    // A clip goes before an alias and an alias before a texture of the same name; a clip with a
    // true init is left to the later two. Each call makes a new display, which the caller has to
    // dispose of.
    Ref<DisplayObject> newDisplay(const std::string& name) const {
        if (clips().has(name) && !clips()[name]["init"]) {
            return make<ZClip>(
                library_, name,
                ClipOptions{.isInSkeleton = true, .isAutoSetFilters = true, .isPlaySound = false});
        }
        if (library_["aliasObj"].has(name)) return Util::newMovieDisplay(library_, name);
        if (const auto texture = ZAssetManager::getInstance()->getLibTexture(library_, name))
            return make<Image>(texture);
        fail("{} has no clip \"{}\"", options_.library, name);
    }

    std::vector<Strip> catalogue() const {
        std::vector<Strip> strips;
        const bool wantsPictures = options_.clip == "pictures";
        for (const Value& section :
             wantsPictures ? std::vector{library_["ts"]} : std::vector{clips(), library_["aliasObj"]}) {
            for (const Entry& entry : section.entries()) {
                if (!text::contains(entry.key, "~")) strips.push_back({entry.key.str(), "", {0}});
            }
        }
        return strips;
    }

    std::vector<Strip> stripsOf(const std::string& name) const {
        // Made only to read the labels and the length. A picture is no movie and counts as one
        // frame.
        const auto display = newDisplay(name);
        const IMovieDisplay* movie = IMovieDisplay::of(display);
        const Value labels = movie ? movie->getLabels() : Value();
        const int length = movie ? movie->totalFrame() : 1;
        display->dispose();

        std::vector<Strip> strips;
        for (const std::string& label :
             options_.labels.empty() && labels.isRecord() ? labels.as<Record>()->keys() : options_.labels) {
            const Value range = labels.opt(label);
            if (range.isAbsent()) fail("\"{}\" has no label \"{}\"", name, label);
            strips.push_back(
                {name, label,
                 spread(range["begin"].toInt(), range["end"].intOr(length), options_.framesPerRow)});
        }
        if (strips.empty()) strips.push_back({name, "", spread(0, length, options_.framesPerRow)});
        return strips;
    }

    /// Plays the strip on the clock, so that nested clips, effects and particles move as in the game.
    void play(const Strip& strip, const Visit& visit) const {
        // measure() and addCells() each get a new display through this, so the second pass starts
        // the strip over instead of going on from where the first ended.
        const auto display = newDisplay(strip.name);
        Util::root()->addChild(display);
        IMovieDisplay* movie = IMovieDisplay::of(display);
        if (movie && strip.label.empty()) movie->play();
        if (movie && !strip.label.empty()) movie->gotoPlayLabel(strip.label);
        EventLoop::runFor(0);

        // The frames ascend, so playing forward reaches them in turn. Being past a frame counts as
        // shown too, so one that is stepped over does not hold up the loop.
        for (const int frame : strip.frames) {
            const auto isShown = [&] { return !movie || movie->currentFrame() >= frame; };
            // A script may have stopped it.
            if (!isShown() && !EventLoop::runUntil(isShown, kLongestWait)) movie->gotoStop(frame);
            visit(display, frame);
        }
        display->removeFromParent(true);
    }

    void measure(Strip& strip) const {
        const Value record = clips()[strip.name];
        // A record with a screen size and no floor is shown at exactly that size, without being
        // played.
        if (record.has("screenW") && !record.has("floor")) {
            strip.view = {0, 0, record["screenW"].toNumber(), record["screenH"].toNumber()};
            return;
        }
        std::optional<Rect> all;
        play(strip, [&](const Ref<DisplayObject>& display, int) {
            // The display's own bounds come first, so there is a value to unite the areas with.
            // Only the frames on the sheet are measured, not those between them.
            all = all ? all->united(display->localBounds()) : display->localBounds();
            for (const Value& area : areasOf(display).items()) all = all->united(boxOf(area));
        });
        strip.view = all->inflated(kMargin, kMargin);
    }

    static Rect boxOf(const Value& area) {
        return {area["x"].toNumber(), area["y"].toNumber(), area["w"].toNumber(), area["h"].toNumber()};
    }

    Value areasOf(const Ref<DisplayObject>& display) const {
        const auto clip = Value(display).as<ZClip>();
        return clip && options_.showsBoxes ? clip->getCurrArea() : Value();
    }

    void addCells(const Strip& strip, double cellWidth) {
        const Rect& view = strip.view;
        // Fits the cell's width, allows a height of 1.5 cell widths and stops at double size. In a
        // 196 pixel cell, a view of 116 by 66 is zoomed by 196 / 116, about 1.69, and one of 100
        // by 600 by 294 / 600 = 0.49.
        const double zoom = std::min({kLargestZoom, cellWidth / view.width, cellWidth * 1.5 / view.height});
        const Matrix toCell = Matrix::translation(-view.x, -view.y).scaled(zoom, zoom);
        play(strip, [&](const Ref<DisplayObject>& display, int frame) {
            const auto canvas = make<RenderTexture>(std::floor(cellWidth), std::ceil(view.height * zoom), 1);
            canvas->clear(kCellColor, 1);
            canvas->draw(display, toCell);
            const auto cell = canvas->toPicture();
            canvas->dispose();

            // Drawn on the finished picture in cell pixels, so the lines stay one pixel thin at
            // any zoom.
            for (const Value& area : areasOf(display).items())
                outline(*cell, toCell.transformRect(boxOf(area)), colorOf(area));
            if (options_.showsBoxes) cell->fillRect(Rect{toCell.tx, toCell.ty}.inflated(2, 2), 0xFFFF00FF);
            const std::string caption = strip.label.empty() ? strip.name : strip.label;
            // The number counts from the strip's first frame: frames 10 and 14 of a label that
            // begins at 10 read 0 and 4.
            TextBlock(fmt::format("{} {}", caption, frame - strip.frames[0]), {.size = 13, .color = 0xFFFFFF})
                .paint(*cell);
            cells_.push_back({cell, !strip.label.empty() && frame == strip.frames[0]});
        });
    }

    Ref<Picture> compose() const {
        std::vector<Point> places;
        Point next;
        double bottom = 0;
        for (const auto& [cell, startsRow] : cells_) {
            // The bottom lies below the tallest cell so far, so rows never overlap: after cells
            // 100 and 150 high, the second row starts at 154.
            if (startsRow || next.x + cell->width() > options_.width) next = {0, bottom};
            places.push_back(next);
            next.x += cell->width() + kGap;
            bottom = std::max(bottom, next.y + cell->height() + kGap);
        }

        const auto sheet = make<Picture>(options_.width, toInt(bottom), kSheetColor);
        for (size_t i = 0; i < cells_.size(); ++i)
            sheet->copyPixels(*cells_[i].first, cells_[i].first->rect(), places[i]);
        return sheet;
    }

    const Preview& options_;
    Value library_;
    /// Each with whether it begins a row.
    std::vector<std::pair<Ref<Picture>, bool>> cells_;
};

}  // namespace

void Preview::draw(const File& installed, const File& shipped) const {
    // At least one frame per row also keeps the column count, by which the sheet's width is
    // divided, above zero.
    if (framesPerRow < 1 || width < 100) fail("the sheet needs at least one frame and 100 pixels");

    startEngine(installed, shipped);
    File(outputPath)
        .write(encodePng(*ContactSheet(*this, load(library, installed)).draw()), File::Survives::Kill);
    if (!loggedErrors.empty()) fail("{} is written, but the engine complained:{}", outputPath, loggedErrors);
}

}  // namespace quorin::pack
