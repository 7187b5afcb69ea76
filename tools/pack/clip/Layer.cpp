/*
 * Resolves a layer's written keys once, in the constructor, into keyframes sorted by frame, and
 * afterwards answers questions about single frames from them. Each keyframe is laid over the state
 * left by those before it, then `lookOf` finds what it shows, and only then where it stands, since
 * placing needs the box of what is shown. `track`, `boundsAt`, `sourceAt` and `nameAt` all go
 * through `lookAt`, which blends two neighbouring keyframes and changes nothing in the layer.
 */
#include "clip/Layer.h"

#include <algorithm>
#include <cmath>

#include "clip/Events.h"

namespace quorin::pack {
namespace {

// The pieces join into one string, so the blank that ends a piece keeps two keys from fusing into
// one word.
constexpr std::string_view kLayerKeys =
    "show draw layers clip text emitter boundEmitter igd name at mid pivot size scale turn skew alpha tint "
    "blend "
    "filters op rotationX rotationY rotationZ anchor stretch follow motion override frames keys ease raw";
// Taken only while the layer's merged state has a `text`.
constexpr std::string_view kTextKeys =
    "style fontSize color bold italic align leading font outline multiline";

// Written in degrees, but held in radians in the extras, where they are also blended.
constexpr Key kTurns3d[] = {"rotationX", "rotationY", "rotationZ"};
// Without a `size`, a text of font size 20 gets a box 400 wide and 20 * 1.5 = 30 high.
constexpr double kUsualTextWidth = 400;
constexpr double kLineHeight = 1.5;

/// Keys that are copied into the item under another name.
constexpr std::pair<std::string_view, std::string_view> kCopiedKeys[] = {
    {"tint", "color"}, {"blend", "blendMode"}, {"filters", "filters"}, {"op", "op"}, {"igd", "igd"}};

/// A keyframe that names what it shows, or where, drops the other ways of saying so.
Node withKeyframe(Node state, const Node& keyframe) {
    const auto names = [&](std::string_view words) {
        return std::ranges::any_of(keyframe.entries(),
                                   [&](const auto& key) { return isAmong(key.name(), words); });
    };
    // `chooseShown` takes the first key it finds, so an inherited `show` would otherwise win over
    // a keyframe's new `draw`.
    if (names("show draw layers clip text igd"))
        state = state.without({"show", "draw", "layers", "clip", "text", "igd"});
    // `place` prefers `mid`, so an inherited one would hide a keyframe's new `at`.
    if (names("at mid")) state = state.without({"at", "mid"});
    return state.merged(keyframe);
}

// Blends each of the three low bytes by itself; higher bits are dropped. Halfway from 0x000000 to
// 0xFF0000 the top channel is 127.5 + 0.5 = 128, which gives 0x800000. The clamp keeps a share
// outside 0 to 1 from spilling into the next channel.
uint32_t blended(uint32_t from, uint32_t to, double share) {
    uint32_t color = 0;
    for (const int shift : {0, 8, 16}) {
        const double level = std::lerp(from >> shift & 0xFF, to >> shift & 0xFF, share);
        color |= toUint(std::clamp(level + 0.5, 0.0, 255.0)) << shift;
    }
    return color;
}

/// The same record unless the tint or a turn in space changes on the way.
Value blendedExtras(const Value& from, const Value& to, double share) {
    Value result = from;
    const auto change = [&](Key key, const Value& value) {
        // `result` starts as the keyframe's own record, so it is copied before the first write;
        // otherwise one in-between frame would alter the keyframe.
        if (result.same(from)) result = from.shallowCopy();
        result.set(key, value);
    };
    // A key that only one side has is not blended: the earlier keyframe's state of it holds until
    // the next keyframe.
    const auto differs = [&](Key key) { return from.has(key) && to.has(key) && from[key] != to[key]; };

    if (differs("color")) change("color", blended(from["color"].toUint(), to["color"].toUint(), share));
    for (const Key key : kTurns3d) {
        if (differs(key)) change(key, std::lerp(from[key].toNumber(), to[key].toNumber(), share));
    }
    return result;
}

// The glow grows with the font but is never narrower than 3: size 40 gives 5, while size 16 gives
// 2 and is raised to 3.
Value outlineFilter(const Node& color, double fontSize) {
    const double blur = std::max(3.0, std::round(fontSize / 8));
    return Value::record({{"name", "picture::GlowFilter"},
                          {"color", color.color()},
                          {"blurX", blur},
                          {"blurY", blur},
                          {"strength", 8}});
}

}  // namespace

Layer::Layer(Library& library, const Timeline& timeline, const Node& written, Span within)
    : library_(library), visible_(within) {
    // A bare name is short for a map with only `show`; keyframes below have the same short form.
    const Node source = written.isScalar() ? written.under("show") : written;
    if (source["frames"]) visible_ = timeline.spanAt(source["frames"], within);

    // The blank keyframe gives `lookAt` something to step back to from the span's first frame on.
    // A written keyframe on that frame takes its place, and the map puts the rest in order of
    // frames.
    std::map<int, Node> keys{{within.begin, Node::map(source.place(), {})}};
    for (const auto& [address, keyframe] : source["keys"].entries())
        keys[timeline.frameAt(address, within)] = keyframe;

    Node state = source.without({"keys", "frames", "ease"});
    for (const auto& [frame, given] : keys) {
        const Node keyframe = given.isScalar() ? given.under("show") : given;
        // The state builds up, so a keyframe that sets only `alpha` keeps the earlier `at`. Its
        // `ease` is left out, as it counts for this keyframe alone.
        state = withKeyframe(state, keyframe.without({"ease"}));
        const Transition curve = curveOf(keyframe["ease"] ? keyframe["ease"] : source["ease"], "linear");
        // A keyframe without content gets no look and hides the layer until the next one, yet the
        // state lives on for later keyframes.
        keyframes_.push_back({frame, keyframe ? std::optional(lookOf(state)) : std::nullopt, curve});
    }
}

// The steps depend on their order: `chooseShown` fills the box that `place` measures, and the
// corner below needs the pivot that `place` sets.
Layer::Look Layer::lookOf(const Node& source) const {
    source.allowOnly(source["text"] ? fmt::format("{} {}", kLayerKeys, kTextKeys) : kLayerKeys);

    Look look{.source = source, .extras = Value::record()};
    if (source["name"]) look.extras.set("mcName", source["name"].text());
    chooseShown(look);
    place(look);
    for (const auto& [key, itemKey] : kCopiedKeys) {
        if (source[key]) look.extras.set(itemKey, source[key].toValue());
    }
    for (const Key key : kTurns3d) {
        if (source[key.view()]) look.extras.set(key, toRadians(source[key.view()].number()));
    }
    addRaw(look.extras, source["raw"]);

    // Code moves and scales a named display about its origin, so a picture's corner becomes its pivot.
    const Point corner = look.shown.corner() - look.pivot;
    // With a corner at (-10, -20) and a pivot at (5, 5), cx is -15 and cy is -25. `track` sees cx
    // and then leaves this offset out of the matrix. Texts have no library name and are passed
    // over.
    if (look.extras.size() > 0 && !look.shown.libName.empty() && corner != Point{}) {
        look.extras.set("cx", corner.x);
        look.extras.set("cy", corner.y);
    }
    if (look.extras.size() == 0) look.extras = Value();
    return look;
}

// The first key present decides, in the order of the branches. `igd` alone shows nothing here and
// merely reaches the extras through `kCopiedKeys`.
void Layer::chooseShown(Look& look) const {
    const Node& source = look.source;
    const Node emitter = source["emitter"] ? source["emitter"] : source["boundEmitter"];
    if (source["show"]) {
        look.shown = library_.require(source["show"]);
    } else if (source["draw"]) {
        look.shown = library_.unnamedPicture(source["draw"]);
    } else if (source["layers"] || source["clip"]) {
        look.shown = library_.unnamedClip(source["clip"] ? source["clip"] : source["layers"].under("layers"));
    } else if (emitter) {
        // Only the name is taken over, so `isPicture` stays false, the corner is the origin and
        // the box gives `size` nothing to work on.
        look.shown = {library_.emitterPicture(emitter).libName};
        // Replaces an instance name that `lookOf` set from `name`.
        look.extras.set("mcName", (source["emitter"] ? "粒子_" : "绑定粒子_") + emitter.text());
    } else if (source["text"]) {
        const Node style = source["style"] ? source["style"] : Node::scalar(source.place(), "body");
        const Node styled = library_.macros().style(style).merged(source);
        // The fallback is worked out even when `size` is written, so the style or the layer must
        // give a `fontSize` in either case.
        const Point size =
            styled["size"].pointOr({kUsualTextWidth, styled.required("fontSize").number() * kLineHeight});
        look.shown.box = {0, 0, size.x, size.y};
        look.extras.set("text", textRecord(styled, size));
    } else if (!source["igd"]) {
        source.refuse("a layer needs one of show, draw, layers, clip, text, emitter and igd");
    }
}

// `source` is the layer already merged with its style, so `fontSize` is there. The optional format
// keys are set only when written.
Value Layer::textRecord(const Node& source, Point size) const {
    const double fontSize = source["fontSize"].number();
    const Value format = Value::record({{"size", fontSize}, {"align", source["align"].textOr("left")}});
    for (const Key key : {Key("color"), Key("bold"), Key("italic"), Key("leading"), Key("font")}) {
        if (source[key.view()]) format.set(key, source[key.view()].toValue());
    }

    const Value record = Value::record(
        {{"val", source["text"].text()}, {"tf", format}, {"w", size.x}, {"h", size.y}, {"autoSize", "none"}});
    if (source["multiline"].isOn()) record.set("ml", true);
    if (source["outline"].isOn())
        record.set("farr", Value::list({outlineFilter(source["outline"], fontSize)}));
    return record;
}

void Layer::place(Look& look) const {
    const Node& source = look.source;
    const Rect& box = look.shown.box;
    look.scale = source["scale"].pointOr({1, 1});
    // A text's `size` has already become its box; scaling by it too would apply it twice.
    if (source["size"] && !source["text"]) {
        if (box.isEmpty()) source["size"].refuse("what is shown here has no size to change");
        const Point size = source["size"].point();
        // `size` multiplies with `scale`: a box 100 wide with size 200 and scale 0.5 ends at 0.5 *
        // 200 / 100 = 1.
        look.scale = {look.scale.x * size.x / box.width, look.scale.y * size.y / box.height};
    }
    look.at = (source["mid"] ? source["mid"] : source["at"]).pointOr({});
    look.pivot = source["mid"] ? box.center() : source["pivot"].pointOr({});
    look.turn = source["turn"].numberOr(0);
    look.skew = source["skew"].numberOr(0);
    look.alpha = source["alpha"].numberOr(1);

    // A clip that lays itself out knows no pivot, and a text none either.
    if (!look.shown.isPicture && source["mid"] && (source["size"] || source["text"])) {
        // Moves `at` to where the origin lands, which leaves the picture on this keyframe
        // unchanged once the pivot is zero. A text box of 400 by 30 with its middle at (500, 100),
        // unscaled and unturned, gets (300, 85). Scale, turn and skew must be set before this.
        look.at = matrixOf(look).transformPoint({});
        look.pivot = {};
    }
}

std::optional<Layer::Look> Layer::lookAt(int frame) const {
    if (!visible_.contains(frame)) return std::nullopt;

    // Finds the first keyframe after `frame`; the one before it is the last that has been reached.
    const auto next = std::ranges::upper_bound(keyframes_, frame, {}, &Keyframe::frame);
    const Keyframe& last = *std::prev(next);
    // Nothing to blend on a keyframe itself, after the last one, or beside one that shows nothing.
    if (!last.look || next == keyframes_.end() || !next->look || frame == last.frame) return last.look;

    // The curve belongs to the keyframe being approached. From frame 10 to 20, frame 15 asks it
    // for 0.5. What is shown, its source and its pivot stay those of the earlier keyframe.
    const double share = next->curve(static_cast<double>(frame - last.frame) / (next->frame - last.frame));
    const Look& goal = *next->look;
    Look look = *last.look;
    look.at = look.at.towards(goal.at, share);
    look.scale = look.scale.towards(goal.scale, share);
    // Blends the plain numbers, so 350 to 10 turns back through 180 and does not take the short
    // way.
    look.turn = std::lerp(look.turn, goal.turn, share);
    look.skew = std::lerp(look.skew, goal.skew, share);
    look.alpha = std::clamp(std::lerp(look.alpha, goal.alpha, share), 0.0, 1.0);
    look.extras = blendedExtras(look.extras, goal.extras, share);
    return look;
}

// Brings the pivot to the origin first, so that scale and turn work about it and it ends on `at`.
Matrix Layer::matrixOf(const Look& look) {
    return Matrix::translation(-look.pivot.x, -look.pivot.y)
        .then(placement(look.at, look.scale, look.turn, look.skew));
}

// Frames outside the visible span, or without a look, keep the track's default entry.
Track Layer::track(int frameCount) const {
    Track track(frameCount);
    for (int frame = visible_.begin; frame < visible_.end; ++frame) {
        const auto look = lookAt(frame);
        if (!look) continue;

        const Point corner = look->shown.corner();
        // When the extras carry the corner as cx and cy, adding it here too would shift the
        // picture twice.
        const Matrix matrix = look->extras.has("cx")
                                  ? placement(look->at, look->scale, look->turn, look->skew)
                                  : Matrix::translation(corner.x, corner.y).then(matrixOf(*look));
        track[frame] = {look->shown.libName, matrix, look->alpha, look->extras};
    }
    return track;
}

// Uses the box with its own offset, so the result does not depend on whether the corner went into
// the extras.
std::optional<Rect> Layer::boundsAt(int frame) const {
    const auto look = lookAt(frame);
    return look ? std::optional(matrixOf(*look).transformRect(look->shown.box)) : std::nullopt;
}

// Between keyframes this is the source of the earlier one, with its numbers not blended.
Node Layer::sourceAt(int frame) const {
    return visible_.contains(frame) && lookAt(frame) ? lookAt(frame)->source : Node();
}

std::string Layer::nameAt(int frame) const {
    const auto look = lookAt(frame);
    return look ? look->extras.opt("mcName").str() : "";
}

}  // namespace quorin::pack
