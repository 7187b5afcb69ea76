#include <algorithm>
#include <array>

#include "platform/geometry/Matrix.h"
#include "runtime/Lists.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {
namespace {

/// No clip lasts an hour; a damaged file may say so, and would take all the memory there is.
constexpr int kMostFrames = 100'000;

/// By how much an item's transform and alpha decrease with each frame of its run.
constexpr std::array<Key, 7> kDeltas{"mx", "my", "mal", "ma", "mb", "mc", "md"};
constexpr std::array<Key, 3> kScales3d{"scaleX", "scaleY", "scaleZ"};
constexpr std::array<Key, 3> kRotations3d{"rotationX", "rotationY", "rotationZ"};
constexpr std::array<Key, 4> kPlace{"x", "y", "cx", "cy"};

/// What is left of a keyframe item once it is expanded.
constexpr std::array<Key, 22> kKeptKeys{
    "color",  "filters", "text", "igd",     "minW",  "minH", "blendMode", "isTf", "id", "maskID", "op",
    "mcName", "matrix",  "al",   "libName", "f_arr", "cx",   "cy",        "r",    "sx", "sy",     "obj3d"};

int frameCount(const Value& number) {
    const int count = number.toInt();
    if (count > kMostFrames) fail("a clip cannot have {} frames", count);
    return std::max(count, 0);
}

/// The transform of an item `frameI` frames into its run.
Matrix matrixOf(const Value& item, int frameI) {
    const auto part = [&](Key start, double fallback, Key delta) {
        return item[start].numberOr(fallback) - item[delta].numberOr(0) * frameI;
    };
    return {part("a", 1, "ma"), part("b", 0, "mb"), part("c", 0, "mc"),
            part("d", 1, "md"), part("x", 0, "mx"), part("y", 0, "my")};
}

/// Puts each area into all the frames that it lasts for.
void spreadAreas(const Value& clip) {
    const Value stored = clip["areaObject"];
    if (stored.isAbsent() || stored["isParse"]) return;

    const Value areas = stored.isRecord() ? stored : Value::record();
    for (const auto& [frame, list] : stored.entries()) {
        if (list.isPresent()) areas.set(frame, list);
    }
    for (const auto& [key, list] : areas.entries()) {
        const int frame = frameCount(Value(key));
        for (const Value& area : lastFirst(list)) {
            const int further = frameCount(area["fNum"]);
            area.remove("fNum");
            if (further > 0) area.set("c_num", further);
            for (int later = frame + further; later > frame; --later) {
                if (areas[later].isAbsent()) areas.put(later, Value::list());
                areas[later].push(area);
            }
        }
    }
    areas.set("isParse", true);
    clip.set("areaObject", areas);
}

void spreadScripts(const Value& clip) {
    if (clip["scriptObj"].isAbsent()) return;

    const Value scripts = Value::record();
    for (const auto& [key, script] : clip["scriptObj"].entries()) {
        if (script.isAbsent()) continue;
        scripts.set(key, script);
        const int frame = frameCount(Value(key));
        for (int i = frameCount(script["frameNum"]); i > 0; --i) scripts.put(frame + i, script);
    }
    clip.set("scriptObj", scripts);
}

/// An item that is scaled or turned in depth is placed by a 3D container, and lies at that one's origin.
void splitOff3d(const Value& item) {
    const auto isGiven = [&](Key key) { return item[key].isPresent(); };
    if (std::ranges::none_of(kScales3d, isGiven) && std::ranges::none_of(kRotations3d, isGiven)) return;

    const Value block = Value::record();
    for (const Key key : kScales3d) block.set(key, item[key].numberOr(1));
    for (const Key key : kRotations3d) block.set(key, item[key].numberOr(0));
    for (const Key key : kPlace) {
        block.set(key, item[key].numberOr(0));
        item.set(key, 0);
    }
    item.set("obj3d", block);
}

void placeItem(const Value& item, const Value& previous) {
    if (item["text"].isPresent()) {
        return item.set("matrix", Matrix::translation(item["x"].numberOr(0), item["y"].numberOr(0)));
    }
    // A keyframe that only moves the picture does not name it again.
    if (item["libName"].isAbsent() && item["x"].isPresent() && previous.opt("libName").isPresent()) {
        item.set("libName", previous["libName"]);
    }
    if (item["libName"].isAbsent()) return;

    item.set("al", item["al"].numberOr(1));
    item.set("r", item["r"].numberOr(0));
    item.set("sx", item["sx"].numberOr(1));
    item.set("sy", item["sy"].numberOr(1));
    item.set("cx", 0 - item["cx"].numberOr(0));
    item.set("cy", 0 - item["cy"].numberOr(0));
    splitOff3d(item);
    item.set("matrix", matrixOf(item, 0));
}

/// Leaves the further frames of the item's run in `f_arr`. There null stands for the item itself, which would
/// never be freed if it held itself.
void expandItem(const Value& item, const Value& previous) {
    if (item["matrix"].isPresent() || item["f_arr"].isPresent()) return;
    placeItem(item, previous);

    const Value run = Value::list();
    for (int i = 1, last = frameCount(item["frameNum"]); i <= last; ++i) {
        const Value entry = ZAssetManager::getFrameMovieObject(item, i);
        run.push(entry.same(item) ? nullptr : entry);
    }
    for (const auto& [key, value] : item.entries()) {
        if (std::ranges::find(kKeptKeys, key.key()) == kKeptKeys.end()) item.remove(key);
    }
    if (run.size() > 0) item.set("f_arr", run);
}

/// What a layer shows on each of its frames.
Value expandLayer(const Value& keyframes) {
    const Value frames = Value::list();
    Value previous;
    for (const Value& item : keyframes.items()) {
        if (!item.isRecord()) fail("a keyframe is no record");
        expandItem(item, previous);
        frames.push(item);
        for (const Value& entry : item["f_arr"].items()) frames.push(entry.isAbsent() ? item : entry);
        frameCount(frames.size());
        previous = item;
    }
    return frames;
}

Value makeFrameLayer(const Value& clip) {
    const std::array<Field, 5> sources{{{"area", clip["areaObject"]},
                                        {"effect", clip["effects"]},
                                        {"fmo", clip["frameMoveObj"]},
                                        {"scriptObj", clip["scriptObj"]},
                                        {"soundObj", clip["soundObj"]}}};
    const Value layers = clip["layers"];

    const Value frameLayer = Value::list();
    for (int frame = 0, total = frameCount(clip["totalFrame"]); frame < total; ++frame) {
        const Value shown = Value::list();
        for (const Value& layer : layers.items()) shown.push(layer[frame]);

        const Value record = Value::record({{"frame", shown}});
        for (const auto& [key, byFrame] : sources) {
            if (byFrame.isPresent()) record.set(key, byFrame[frame]);
        }
        frameLayer.push(record);
    }
    return frameLayer;
}

}  // namespace

Value ZAssetManager::getFrameMovieObject(const Value& o, int frameI) {
    if (std::ranges::all_of(kDeltas, [&](Key delta) { return o[delta].numberOr(0) == 0; })) return o;

    return Value::record({{"libName", o["libName"]},
                          {"matrix", matrixOf(o, frameI)},
                          {"al", o["al"].numberOr(1) - o["mal"].numberOr(0) * frameI}});
}

void ZAssetManager::unMcObject(const Value& mcObj) {
    if (mcObj["isParse"]) return;
    if (mcObj["layers"].isAbsent()) fail("a clip has no layers");
    mcObj.set("isParse", true);

    spreadAreas(mcObj);
    spreadScripts(mcObj);

    // A new list, since another clip may share the stored one.
    const Value layers = Value::list();
    for (const Value& keyframes : mcObj["layers"].items()) layers.push(expandLayer(keyframes));
    mcObj.set("layers", layers);
    mcObj.set("frameLayer", makeFrameLayer(mcObj));
}

}  // namespace quorin
