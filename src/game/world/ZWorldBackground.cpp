/*
 * Turns one layer record of a scene into a sprite and moves it with the camera. construct() builds
 * the content, places it, applies options and the display script, then tiles or stops it, each
 * step reading fields that earlier ones set. resize() brings the view and floor widths and passes
 * through updateCameraX(), which sets the parallax ratio, to updateX(), which moves the layer.
 * Height is kept as separate base, shake and zoom parts that applyY() adds up. A drifting layer
 * holds its children in scroll_, which advanceTime() shifts, and dispose() takes everything apart
 * again.
 */
#include "game/world/ZWorldBackground.h"

#include <cmath>
#include <span>

#include "game/light/StageLight.h"
#include "game/world/Dust.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "movie/display/LargeImage.h"
#include "movie/display/ZDisplacementMapFilter.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

using C = ZWorldBackground;

// These words are searched for anywhere inside a name. kWaterName differs: resize() compares it
// with the whole name.
constexpr std::string_view kTiledWord = "横向平铺";
constexpr std::string_view kEmitterWord = "粒子_";
constexpr std::string_view kEraseLightWord = "擦除光";
constexpr std::string_view kFlattenWord = "flatten_";
constexpr std::string_view kRandomFrameWord = "randomFrame";
constexpr std::string_view kWaterName = "水波";
/// Names of lights that the lights' own registry files.
constexpr std::string_view kLightWords[] = {"灯_", "灯光_", "光源_"};

// Getter for shakeY and isLoop, which scripts may set but get nothing back from: a read gives an
// empty Value.
Value writeOnly(C&) {
    return {};
}

// The kNaN defaults let scripts call updateX() and updateYScale() without arguments; both take NaN
// to mean the value stored by the last call.
const auto kMembers = defineClass<C, ZSprite>("game.ZWorldBackground")
                          .method("resize", &C::resize)
                          .method("updateCameraX", &C::updateCameraX)
                          .method("updateX", &C::updateX, {kNaN})
                          .method("updateYScale", &C::updateYScale, {kNaN, kNaN})
                          .method("stop", &C::stop)
                          .method("getMoveWidth", &C::getMoveWidth)
                          .method("setMoveWidth", &C::setMoveWidth)
                          .method("getMoveHeight", &C::getMoveHeight)
                          .method("setMoveHeight", &C::setMoveHeight)
                          .method("areaHandle", &C::areaHandle)
                          .method("updateFloor", &C::updateFloor, {nullptr})
                          .staticFunction("updateObj", &C::updateObj)
                          .property("shakeY", writeOnly, &C::setShakeY)
                          .property("isLoop", writeOnly, &C::setIsLoop)
                          .field("op", &C::op)
                          .field("loopH", &C::loopH)
                          .field("loopSp", &C::loopSp)
                          .field("xp", &C::xp)
                          .field("yp", &C::yp)
                          .field("scriptName", &C::scriptName)
                          .field("moveXScale", &C::moveXScale)
                          .field("isFloorMax", &C::isFloorMax)
                          .field("areaObject", &C::areaObject)
                          .field("isFlushLight", &C::isFlushLight);

// A "matrix" entry wins over the separate fields. Missing fields fall back to the identity, so a
// record with only x = 40 gives (1, 0, 0, 1, 40, 0).
Matrix layerMatrix(const Value& item) {
    const Value matrix = item.opt("matrix");
    if (matrix.isPresent()) return fromValue<Matrix>(matrix);
    return {item.opt("a").numberOr(1), item.opt("b").numberOr(0), item.opt("c").numberOr(0),
            item.opt("d").numberOr(1), item.opt("x").numberOr(0), item.opt("y").numberOr(0)};
}

/// The entry at index 0 of a list that the scene may leave out.
Value firstOf(const Value& list) {
    // An absent value, a non-list and an empty list all come back as an empty Value, so callers
    // need a single test.
    return list.isList() && list.size() > 0 ? list[0] : Value();
}

bool hasAny(std::string_view name, std::span<const std::string_view> words) {
    for (const auto word : words)
        if (text::contains(name, word)) return true;
    return false;
}

}  // namespace

void ZWorldBackground::construct(const Value& libObj, const Value& layer, const Ref<ZWorld>& zworld) {
    setTouchable(false);
    // The world may be null, so each use of world_ has to test it first.
    world_ = zworld.get();
    libObj_ = libObj;
    item_ = layer.isList() ? layer[0] : layer;

    // A record that throws is logged and the layer stays alive with whatever was built so far. The
    // code after the catch must therefore cope with a null content_.
    try {
        // The name has to be set before buildContent() and applyOptions(), since both make choices
        // by it.
        name = item_.opt("mcName").str();
        isTiled_ = text::contains(name, kTiledWord);
        buildContent(item_);
        applyTransform(item_);
        setAlpha(item_.opt("al").numberOr(1));
        if (item_.opt("blendMode").isText()) setBlendMode(Util::getBlendMode(item_["blendMode"].view()));
        // Runs after the plain alpha and blend mode, so that values from the options override
        // those of the record.
        if (item_.opt("op").isPresent()) applyOptions(item_);
    } catch (const std::exception& error) {
        Log::debug(std::string("ZWorldBackground: ") + error.what());
    }

    moveXScale = 1;
    // A clip is handed to the world for flattening and stopped on the spot, so isFreeze_ is
    // cleared and the stop() at the end is skipped.
    if (text::contains(name, kFlattenWord)) {
        if (clip_) {
            clip_->name = name;
            if (world_) world_->addBackageFlatten(clip_);
            isFreeze_ = false;
            clip_->stop();
        } else {
            isFreeze_ = true;
        }
    }
    // Must come before the next two lines: the script may set moveWidth_, and it creates the
    // scroll_ that tile() fills.
    readDisplayScript(item_);
    // NaN marks a width that no script gave. Content 800 wide at x = 50 then yields 850.
    if (isNaN(moveWidth_)) moveWidth_ = content_ ? content_->width() + content_->x() : 0;
    if (isTiled_ && scroll_) tile(item_);
    // A loopH value, drift or a cleared isFreeze_ each keep the clips running.
    if (isNaN(loopH) && !scroll_ && isFreeze_) stop();
}

// Chooses the content: an emitter by the layer's name, a clip when libName has no textures,
// otherwise a picture. Only the first two may clear isFreeze_, which construct() reads at its end.
void ZWorldBackground::buildContent(const Value& item) {
    const std::string libName = item.opt("libName").str();
    const Value mcObj = world_ ? world_->mcObj : Value();
    if (text::contains(name, kEmitterWord) && !text::contains(name, kEraseLightWord)) {
        const auto emitter = make<ZEmitterSystem>(libObj_, name);
        addChild(emitter);
        content_ = emitter;
        isFreeze_ = false;
        return;
    }
    if (Util::getTextureArrByName(libObj_, libName).empty()) {
        const auto clip =
            make<ZClip>(libObj_, libName, ClipOptions{.isInSkeleton = true, .set_blendMode = true});
        clip_ = clip;
        content_ = clip;
        // Attached before flushMCNameListener() is called, so the handler is already in place for
        // names reported from there.
        clip->addEventListener(ZClip::EVENT_MC_NAME, Function(this, &ZWorldBackground::mcNameHandle));
        if (world_) world_->checkLightShadow(clip);
        areaHandle(clip, clip->getCurrArea(true));
        clip->flushMCNameListener();
        addChild(clip);
        // A frozen layer is released if its clip sits in an emitter or counts as a movie when
        // flattened. If neither holds, isFreeze_ stays set and construct() may stop the clip.
        if (isFreeze_) {
            if (clip->isInEmitter()) {
                isFreeze_ = false;
            } else if (clip->flattenIsMovie()) {
                clip->play();
                isFreeze_ = false;
            }
        } else if (clip->isMovie()) {
            clip->play();
        }
        return;
    }
    const auto picture = make<LargeImage>(libObj_, libName, true);
    addChild(picture);
    content_ = picture;
}

// An emitter takes only the position from the matrix, other content takes the whole matrix and a
// pivot, and without content the layer itself is transformed.
void ZWorldBackground::applyTransform(const Value& item) {
    Matrix matrix = layerMatrix(item);
    // A stored plain matrix is read once and kept as read.
    if (item.opt("matrix").isRecord() && !item.opt("matrix").has("tx") && item.isRecord())
        item.set("matrix", Value(matrix));
    const double cx = item.opt("cx").numberOr(0);
    const double cy = item.opt("cy").numberOr(0);
    if (content_.as<ZEmitterSystem>()) {
        content_->setPosition(matrix.tx, matrix.ty);
    } else if (content_) {
        content_->setTransformationMatrix(matrix);
        content_->setPivot(-cx, -cy);
    } else {
        setTransformationMatrix(matrix);
        setPivot(-cx, -cy);
    }
    // Records the layer's own resting height, to which applyY() adds shake and zoom. Content
    // placed inside the layer does not alter it.
    baseY_ = ZSprite::y();
}

void ZWorldBackground::applyOptions(const Value& item) {
    op = item["op"];
    const Value table = firstOf(world_ ? world_->mcObj.opt("dObj") : Value());
    // If the world has a table, its entry replaces the record's own options even when there is
    // none under this name; op is then absent and nothing is applied.
    if (table.isPresent()) op = table.opt(name);
    if (op.isAbsent()) return;
    if (op.opt("col").isPresent()) setColor(op["col"].toUint());
    if (op.opt("al").isPresent()) setAlpha(op["al"].toNumber());
    if (op.opt("b").isText()) {
        guardQuietly([&] {
            Util::addBlendMode(op["b"].view());
            setBlendMode(Util::getBlendMode(op["b"].view()));
        });
    }
    const bool isAdjusted = op.opt("bri").isPresent() || op.opt("co").isPresent() ||
                            op.opt("hu").isPresent() || op.opt("sa").isPresent();
    if (!isAdjusted) return;
    // One filter gathers all the adjustments. Keep their order, as colour matrix operations do not
    // in general commute.
    const auto filter = make<ColorMatrixFilter>();
    if (op.opt("bri").isPresent()) filter->adjustBrightness(op["bri"].toNumber());
    if (op.opt("co").isPresent()) filter->adjustContrast(op["co"].toNumber());
    if (op.opt("hu").isPresent()) filter->adjustHue(op["hu"].toNumber());
    if (op.opt("sa").isPresent()) filter->adjustSaturation(op["sa"].toNumber());
    if (const auto old = this->filter()) old->dispose();
    setFilter(filter);
}

// Finds the layer's script entry, from the most specific name to the most general, and copies its
// values into the fields. For mcName "tree" and libName "leaf" the keys tried are "tree",
// "tree_leaf" and "_leaf"; with an empty mcName only "_leaf" is tried.
void ZWorldBackground::readDisplayScript(const Value& item) {
    const Value scripts = world_ ? world_->mcObj.opt("displayScript") : Value();
    const Value table = firstOf(scripts);
    // A plain false in place of the table also means that there are no scripts.
    if (scripts.isAbsent() || table.isAbsent() || (table.isBool() && !table.truthy())) return;

    const std::string libName = item.opt("libName").str();
    const std::string mcName = item.opt("mcName").str();
    std::string key = mcName.empty() ? "_" + libName : mcName;
    Value entry = table.opt(key);
    if (entry.isAbsent() && !mcName.empty()) {
        key = mcName + "_" + libName;
        entry = table.opt(key);
        if (entry.isAbsent()) {
            key = "_" + libName;
            entry = table.opt(key);
        }
    }
    if (entry.isAbsent()) return;
    scriptName = key;
    if (entry.opt("drw").isPresent()) moveWidth_ = entry["drw"].toNumber();
    if (entry.opt("som").isPresent()) som_ = entry["som"].toNumber();
    if (entry.opt("isFloorMax").isPresent()) isFloorMax = entry["isFloorMax"].truthy();
    if (entry.opt("loopH").isPresent()) loopH = entry["loopH"].toNumber();
    // Overrides any loopH read just above. Being a number and not NaN, the 0 also keeps
    // construct() from stopping the clips.
    if (entry.opt("tileH").truthy()) loopH = 0;
    const bool isDrifting = entry.opt("xp").isPresent() || entry.opt("yp").isPresent();
    if (!isDrifting || scroll_) return;

    scroll_ = make<Sprite>();
    scroll_->setTouchable(false);
    // Going from last to first and inserting at 0 keeps the stacking order: A, B, C arrive as C,
    // then B C, then A B C. It also keeps the index valid while children leave this layer.
    for (int i = numChildren() - 1; i >= 0; --i) scroll_->addChildAt(getChildAt(i), 0);
    addChild(scroll_);
    xp = entry.opt("xp").numberOr(0);
    yp = entry.opt("yp").numberOr(0);
    // From here the clock drives advanceTime(); dispose() has to take the layer off it again.
    AnimationClock::add(this);
}

// Fills scroll_ with copies on both sides of the content. The caller makes sure that scroll_
// exists.
void ZWorldBackground::tile(const Value& item) {
    if (!content_ || content_.as<ZEmitterSystem>()) return;
    const double w0 = content_->width();
    // A picture without width cannot cover anything, and would ask for endless copies.
    if (!(w0 > 0)) return;
    // With moveWidth_ 2500 and w0 1000 the count is 3: copies go to 1000 and 2000 on the right and
    // to -1000, -2000 and -3000 on the left. The cap of 10000 is applied before the cast, so a
    // huge width cannot overflow the int.
    const int count = moveWidth_ > w0 ? static_cast<int>(std::min(std::ceil(moveWidth_ / w0), 1e4)) : 1;
    const std::string libName = item.opt("libName").str();
    // Each copy stands as the content does, moved along by whole widths.
    const Matrix matrix = content_->transformationMatrix();
    const double pivotX = content_->pivotX();
    const double pivotY = content_->pivotY();
    const auto copyAt = [&](double x) {
        Ref<DisplayObject> copy;
        if (clip_) {
            copy = make<ZClip>(libObj_, libName, ClipOptions{.isInSkeleton = true});
        } else {
            copy = make<LargeImage>(libObj_, libName, true);
        }
        copy->setPivot(pivotX, pivotY);
        copy->setScaleX(content_->scaleX());
        copy->setScaleY(content_->scaleY());
        copy->setRotation(content_->rotation());
        copy->setPosition(matrix.tx + x, content_->y());
        scroll_->addChild(copy);
    };
    for (int i = 1; i < count; ++i) copyAt(i * w0);
    // The left side gets one copy more than the right, to fill the space that opens there as
    // scroll_ drifts to the right.
    for (int i = 0; i < count; ++i) copyAt(-(i + 1) * w0);
}

// Handles a named object reported by the clip. It is registered with the world first, then at most
// one of the special cases applies, in the order tested.
void ZWorldBackground::mcNameHandle(const Event& event) {
    const auto d = event.data.as<DisplayObject>();
    if (!d) return;
    if (world_) world_->addDisplayName(d);
    const auto clip = d.as<ZClip>();
    if (text::contains(d->name, kRandomFrameWord) && clip) {
        // With 10 frames, a draw of 0.37 starts the clip at frame 3.
        clip->gotoPlay(static_cast<int>(std::floor(clip->totalFrame() * Random::next())));
    } else if (text::contains(d->name, kFlattenWord) && clip) {
        clip->stop();
        if (world_) world_->addBackageFlatten(clip);
    } else if (!hasAny(d->name, kLightWords) && text::contains(d->name, kEraseLightWord)) {
        if (!world_ || world_->mcObj.opt("property").opt("noCompatibleModel").truthy()) return;
        // Only a clip from the world's own library is turned into a light here.
        if (!clip || !clip->libObj().same(world_->libObj)) return;
        d->setVisible(false);
        // The holder is passed on before the object leaves it, since afterwards parent() would no
        // longer lead there.
        if (const auto holder = d->parent()) {
            world_->addLight(d, holder);
            holder->removeChild(d);
        }
    }
}

Ref<ZWorld> ZWorldBackground::world() const {
    return Ref<ZWorld>(world_);
}

// Parallax.

void ZWorldBackground::updateCameraX(double scale, double num) {
    lastScale_ = scale;
    const double excess = moveWidth_ * scale - viewW_;
    // Written as a negation so that a NaN width also ends here. A layer no wider than the view has
    // nothing to share out, and x stays as it is until the next updateX().
    if (!(excess > 0)) {
        isScrolling_ = false;
        return;
    }
    isScrolling_ = true;
    // The ratio compares how far the layer and the floor each stick out of the view. A layer of
    // 1500, a floor of 2000 and a view of 1000 at scale 1 give 500 / 1000 = 0.5.
    const double span = maxWidth_ * scale - viewW_;
    // A floor exactly as wide as the view leaves no span to share out: the layer then keeps to the floor.
    moveXScale = span == 0 || isNaN(span) ? 1 : std::abs(excess / span);
    updateX(num);
}

void ZWorldBackground::updateX(double value) {
    if (isNaN(value)) value = lastValue_;
    lastValue_ = value;
    // With value 200 and ratio 0.5, x becomes 100 - 200 = -100; a layer that is not scrolling goes
    // to -200. The base setter is used because this class's setX() would flush the light before
    // the areas are refreshed.
    ZSprite::setX(isScrolling_ ? value * moveXScale - value : -value);
    refreshAreas();
    flushLight();
}

void ZWorldBackground::setX(double x) {
    // Leaves lastValue_ alone, so the next updateX() replaces a position set here.
    ZSprite::setX(x);
    flushLight();
}

void ZWorldBackground::flushLight() const {
    if (isFlushLight && world_ && world_->slight) world_->slight->flushLight();
}

// Vertical offsets.

void ZWorldBackground::updateYScale(double scale, double dScale) {
    if (isNaN(scale)) scale = lastYScale_;
    if (isNaN(dScale)) dScale = lastDScale_;
    // Stored before the early return, so that setMoveHeight() can later apply them to a layer
    // whose som_ was 0 until then.
    lastYScale_ = scale;
    lastDScale_ = dScale;
    if (som_ == 0) return;
    zoomY_ = som_ * (isFloorMax ? dScale : scale);
    applyY();
}

void ZWorldBackground::setY(double y) {
    // Only the base changes; a running shake and the zoom offset stay on top of it.
    baseY_ = y;
    applyY();
    flushLight();
}

void ZWorldBackground::setShakeY(double shakeY) {
    // Takes the current height as the base if none is known yet. The shake replaces the previous
    // one instead of adding to it, so 0 ends it.
    if (isNaN(baseY_)) baseY_ = ZSprite::y();
    shakeY_ = shakeY;
    applyY();
}

void ZWorldBackground::applyY() {
    // Base 300, shake -4 and zoom 20 give 316. An unknown base counts as 0, since NaN would spoil
    // the sum.
    ZSprite::setY((isNaN(baseY_) ? 0 : baseY_) + shakeY_ + zoomY_);
}

void ZWorldBackground::resize(double w, double h, double max_width, double moveYScale) {
    viewW_ = w;
    viewH_ = h;
    maxWidth_ = max_width;
    moveYScale_ = moveYScale;
    updateCameraX(lastScale_, lastValue_);
    // The water filter is made once, on the first resize; later calls only update the parallax.
    if (name != kWaterName || water_) return;

    const auto holder = parent();
    // The layer's x and y are in its parent's coordinates, so the corners are converted through
    // the parent. The filter size is then the global one, cut to the view: 2000 across in a view
    // of 1000 gives 1000.
    const Point topLeft = holder ? holder->localToGlobal({x(), ZSprite::y()}) : Point{x(), ZSprite::y()};
    const Point bottomRight = holder ? holder->localToGlobal({x() + Sprite::width(), ZSprite::y() + height()})
                                     : Point{x() + Sprite::width(), ZSprite::y() + height()};
    const double waterW = std::min(bottomRight.x - topLeft.x, w);
    const double waterH = std::min(bottomRight.y - topLeft.y, h);
    water_ = make<ZDisplacementMapFilter>(Ref<DisplayObject>(this), item_, waterW, waterH);
    water_->start();
}

// Drift.

void ZWorldBackground::advanceTime(double) {
    // Moves by a fixed step per call, whatever time has passed. With moveWidth_ 1000, x 998 and xp
    // 5, the next x would be 1003, so it returns to 0.
    if (!scroll_) return;
    double nextX = scroll_->x() + xp;
    if (nextX > moveWidth_) nextX = 0;
    scroll_->setPosition(nextX, scroll_->y() + yp);
}

// What scripts reach.

void ZWorldBackground::setColor(uint32_t color) {
    color_ = color;
    for (int i = 0; i < numChildren(); ++i) {
        const auto child = getChildAt(i);
        guardQuietly([&] { child->setColor(color); });
    }
}

// Looks at direct children only, in the layer and in scroll_, because a drifting layer has its
// content and copies in the latter.
void ZWorldBackground::stop() {
    const auto stopIn = [](const Ref<Sprite>& holder) {
        if (!holder) return;
        for (int i = 0; i < holder->numChildren(); ++i)
            if (const auto clip = holder->getChildAt(i).as<ZClip>()) clip->stop();
    };
    stopIn(Ref<Sprite>(this));
    stopIn(scroll_);
}

void ZWorldBackground::setIsLoop(bool isLoop) {
    const auto loopIn = [isLoop](const Ref<Sprite>& holder) {
        if (!holder) return;
        for (int i = 0; i < holder->numChildren(); ++i) {
            const auto clip = holder->getChildAt(i).as<ZClip>();
            if (clip && clip->isMovie()) clip->isLoop = isLoop;
        }
    };
    loopIn(Ref<Sprite>(this));
    loopIn(scroll_);
}

double ZWorldBackground::getMoveWidth() const {
    // Hides the NaN that marks an unset width, so callers can calculate with the result.
    return isNaN(moveWidth_) ? 0 : moveWidth_;
}

void ZWorldBackground::setMoveWidth(double num) {
    moveWidth_ = num;
    updateCameraX(lastScale_, lastValue_);
}

double ZWorldBackground::getMoveHeight() const {
    // This is the factor that updateYScale() multiplies by the scale, not the drawn height of the
    // layer.
    return som_;
}

void ZWorldBackground::setMoveHeight(double num) {
    som_ = num;
    updateYScale(lastYScale_, lastDScale_);
}

// The records of the areas point at each other and at the actors on them: the ties go with the layer.
void ZWorldBackground::dropAreas() {
    if (!areaObject.isRecord()) return;
    for (const auto& [id, borders] : areaObject.entries()) {
        for (const Value& o : borders.items()) {
            if (const Value area = o.opt("o"); area.isRecord()) area.remove("setObj");
            o.remove("parr");
            o.remove("inD");
        }
    }
    if (world_)
        std::erase_if(world_->areaBorders, [&](const Value& table) { return table.same(areaObject); });
    areaObject = nullptr;
}

void ZWorldBackground::dispose() {
    if (isDisposed()) return;
    removeFromParent();
    // Each member is emptied before its object is disposed, so a call that comes back into the
    // layer meanwhile finds null there.
    if (const auto scroll = std::exchange(scroll_, nullptr)) {
        while (scroll->numChildren() > 0) scroll->removeChildAt(scroll->numChildren() - 1, true);
        scroll->dispose();
    }
    if (const auto water = std::exchange(water_, nullptr)) water->dispose();
    if (const auto clip = std::exchange(clip_, nullptr)) clip->dispose();
    for (const auto& dust : std::exchange(dust_, {})) dust->dispose();
    AnimationClock::remove(this);
    while (numChildren() > 0) removeChildAt(numChildren() - 1, true);
    content_ = nullptr;
    loopSp = nullptr;
    // Needs world_ to take the table off the world's list, so it comes before the pointer is
    // cleared.
    dropAreas();
    world_ = nullptr;
    ZSprite::dispose();
}

}  // namespace quorin
