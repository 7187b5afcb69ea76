#include "Preview.h"

#include <algorithm>

#include "logic/storage/AirLoadFile.h"
#include "movie/IMovieDisplay.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/font/TextField.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::pack {
namespace {

constexpr Rect kScreen{0, 0, 1280, 720};
constexpr double kLoadLimitMs = 30'000;
constexpr uint32_t kPaper = 0xFF6B7280;
constexpr double kGap = 8;
constexpr double kCaptionHeight = 20;
/// Small things are shown larger, up to this.
constexpr double kLargestZoom = 2;
constexpr double kTallestCell = 900;
constexpr uint32_t kBodyColor = 0x40C0FF;
constexpr uint32_t kAreaColor = 0xFF4040;

int loggedErrors = 0;

/// What stands side by side on the sheet, at one scale.
struct Row {
    std::string caption;
    std::vector<Ref<DisplayObject>> cells;
};

void startEngine(const File& installed, const File& shipped) {
    setenv("SDL_AUDIODRIVER", "dummy", true);
    setTraceSink([](std::string_view line, Severity severity) {
        if (severity != Severity::Error) return;
        ++loggedErrors;
        fmt::print(stderr, "{}\n", line);
    });
    Clock::useVirtualTime();
    Settings::current().dataDir = installed.parent().child("preview").nativePath();
    Util::applicationDirectoryPath = shipped.nativePath();
    Util::tmpDirectoryPath = installed.nativePath();
    Util::vmDir = "demovmserver";
    Util::getFileByteArray = AirLoadFile::getFileByteArray;
    Util::getFileByteArraySync = AirLoadFile::getFileByteArraySync;

    NativeStage::instance()->setWindowSize(kScreen.width, kScreen.height);
    const auto screen = make<Screen>(kScreen);
    screen->start();
    Util::setStage(screen->stage());
}

Value loadLibrary(const std::string& path) {
    std::optional<Value> loaded;
    ZAssetManager::load(text::afterLast(path, "/"), text::beforeLast(path, "/"),
                        [&](const Value& libObj) { loaded = libObj; });
    if (!EventLoop::runUntil([&] { return loaded.has_value(); }, kLoadLimitMs) || !*loaded) {
        fail("there is no library {}", path);
    }
    return *loaded;
}

void addBox(Sprite& cell, const Rect& box, uint32_t color, double alpha) {
    const auto quad = cell.addNew<Quad>(std::max(box.width, 1.0), std::max(box.height, 1.0), color);
    quad->setPosition(box.x, box.y);
    quad->setAlpha(alpha);
}

void addBoxes(Sprite& cell, const Value& areas) {
    for (const Value& area : areas.items()) {
        const Rect box{area["x"].toNumber(), area["y"].toNumber(), area["w"].toNumber(),
                       area["h"].toNumber()};
        addBox(cell, box, area["type"] == 1 ? kBodyColor : kAreaColor, 0.25);
    }
    addBox(cell, {-10, 0, 20, 1}, 0xFFFFFF, 1);
    addBox(cell, {0, -10, 1, 20}, 0xFFFFFF, 1);
}

/// A fresh display of the clip, stepped from the start of a label so that effects and nested clips follow.
Ref<DisplayObject> frameOf(const Value& libObj, const std::string& clip, const std::string& label, int steps,
                           bool showsBoxes) {
    const auto cell = make<Sprite>();
    const auto display = Util::newMovieDisplay(libObj, clip);
    if (!display) fail("there is no clip {}", clip);
    cell->addChild(display);

    auto* const movie = IMovieDisplay::of(display);
    if (!label.empty()) movie->gotoStopLabel(label);
    movie->stop();
    for (int step = 0; step < steps; ++step) {
        EventLoop::runFor(1);
        movie->nextFrame();
    }
    if (const auto frameClip = display.as<ZClip>(); frameClip && showsBoxes)
        addBoxes(*cell, frameClip->getCurrArea());
    return cell;
}

std::vector<Row> rowsOfClip(const Preview& preview, const Value& libObj, const std::string& clip) {
    const auto sample = Util::newMovieDisplay(libObj, clip);
    if (!sample) fail("there is no clip {}", clip);
    auto* const movie = IMovieDisplay::of(sample);
    movie->stop();

    std::vector<Row> rows;
    const auto addRow = [&](const std::string& label, int frames) {
        Row& row = rows.emplace_back(Row{fmt::format("{} {} ({} frames)", clip, label, frames)});
        const int shown = std::clamp(frames, 1, preview.framesPerRow);
        for (int i = 0; i < shown; ++i) {
            const int steps = shown > 1 ? i * (frames - 1) / (shown - 1) : 0;
            row.cells.push_back(frameOf(libObj, clip, label, steps, preview.showsBoxes));
        }
    };
    for (const auto& [name, label] : movie->getLabels().entries()) {
        if (!preview.labels.empty() && std::ranges::count(preview.labels, name.view()) == 0) continue;
        addRow(name.str(), label["end"].toInt() - label["begin"].toInt());
    }
    if (rows.empty()) addRow("", movie->totalFrame());
    return rows;
}

std::vector<Row> rowsOfPictures(const Preview& preview, const Value& libObj) {
    std::vector<Row> rows;
    for (const Entry& picture : libObj["ts"].entries()) {
        if (rows.empty() || std::ssize(rows.back().cells) == preview.framesPerRow) rows.emplace_back();
        rows.back().caption += picture.key.str() + "   ";
        rows.back().cells.emplace_back(make<Image>(Util::getTextureByName(libObj, picture.key)));
    }
    return rows;
}

std::vector<Row> rowsOf(const Preview& preview, const Value& libObj) {
    if (preview.clip == "pictures") return rowsOfPictures(preview, libObj);
    if (preview.clip != "*") return rowsOfClip(preview, libObj, preview.clip);

    std::vector<Row> rows;
    for (const Key section : {Key("mcObjs"), Key("aliasObj")}) {
        for (const Entry& clip : libObj[section].entries()) {
            if (clip.key.view().starts_with('~')) continue;
            std::ranges::move(rowsOfClip(preview, libObj, clip.key.str()), std::back_inserter(rows));
        }
    }
    return rows;
}

/// Puts the row on the sheet at `top`, and gives where the next one goes.
double layOut(Sprite& sheet, const Row& row, double top, double width) {
    sheet.addNew<TextField>(row.caption, TextFormat{.size = 14, .color = 0xFFFFFF})->setPosition(kGap, top);
    top += kCaptionHeight;

    Rect frame = row.cells.front()->bounds();
    for (const auto& cell : row.cells) frame = frame.united(cell->bounds());
    const double room = (width - kGap) / static_cast<double>(row.cells.size()) - kGap;
    const double zoom = std::min({kLargestZoom, room / frame.width, kTallestCell / frame.height});

    double left = kGap;
    for (const auto& cell : row.cells) {
        cell->setScale(zoom);
        cell->setPosition(left - frame.x * zoom, top - frame.y * zoom);
        sheet.addChild(cell);
        left += frame.width * zoom + kGap;
    }
    return top + frame.height * zoom + kGap;
}

}  // namespace

void Preview::draw(const File& installed, const File& shipped) const {
    startEngine(installed, shipped);
    const std::vector<Row> rows = rowsOf(*this, loadLibrary(library));
    if (rows.empty()) fail("{} has nothing to show", library);

    const auto sheet = make<Sprite>();
    double height = 0;
    for (const Row& row : rows) height = layOut(*sheet, row, height, width);

    const auto canvas = make<RenderTexture>(width, height);
    canvas->draw(sheet);
    const auto drawn = canvas->toPicture();
    const auto picture = make<Picture>(drawn->width(), drawn->height(), kPaper);
    picture->draw(*drawn);
    File(outputPath).write(encodePng(*picture), File::Survives::Kill);
    if (loggedErrors > 0) fail("the engine logged {} errors; the sheet is {}", loggedErrors, outputPath);
}

}  // namespace quorin::pack
