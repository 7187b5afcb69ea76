/*
 * Takes the box records of each frame into the actor's lists and turns them into rectangles in its
 * parent's space. areaHandle first removes what the new frame replaces, then adds its boxes to
 * u_area, from which strikes take boxes out, and to u_area2, which serves measuring and debug
 * drawing; after that it starts the hit test and the border check. getFormatAreaObj does the
 * conversion and caches it by record and place. Floor boxes also get a list of riders, shared by
 * floor id, through which currFallAll drops whoever stands on them.
 */
#include <cmath>
#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Params.h"

// The actor: the boxes of its frames, "areas". A box record is shared by every actor of the clip and by every
// frame that shows it, so what is cached per actor is kept here, by the record's identity.

namespace quorin {
namespace {

using C = ZGameSprite;

/// Kinds of `areaType`.
constexpr int kShadowOnly = 1;
// Body boxes of this kind leave the running attacks alone.
constexpr int kKept = 2;
// The box that gives the body its size: it sets halfX and wins in every measurement.
constexpr int kBorder = 3;
// Boxes that spawn the effects named in their `oi`.
constexpr int kAction = 4;

constexpr uint32_t kMaskColor = 0xFF0000;
constexpr double kDebugAlpha = 0.6;
constexpr double kCrossSize = 10;
constexpr uint32_t kCrossColor = 0x9900FF;
constexpr uint32_t kAttackColor = 0xFF0000;
constexpr uint32_t kActionColor = 0xFF00FF;
constexpr uint32_t kBorderColor = 0xFFFF00;
constexpr uint32_t kBodyColor = 0x0000FF;
constexpr uint32_t kDebugBoxColor = 0x00FF00;
constexpr uint32_t kFloorColor = 0xFFCC00;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("areaHandle", &C::areaHandle)
                          .method("getFormatAreaObj", &C::getFormatAreaObj)
                          .method("dropAreaCatch", &C::dropAreaCatch)
                          .method("removeOptionAreas", &C::removeOptionAreas)
                          .method("removeAreaMask", &C::removeAreaMask)
                          .method("measureWaitArea", &C::measureWaitArea)
                          .property("uarea", &C::uarea)
                          .method("pushuarea", &C::pushuarea)
                          .method("removeuarea", &C::removeuarea)
                          .method("clearuarea", &C::clearuarea)
                          .method("getAreaWidth", &C::getAreaWidth)
                          .method("getAreaHeight", &C::getAreaHeight)
                          .method("getUAreaObj", &C::getUAreaObj)
                          .method("getUnderattackAreaObj", &C::getUnderattackAreaObj, {true})
                          .property("waitArea", &C::waitArea)
                          .property("waitWidth", &C::waitWidth)
                          .property("waitHeight", &C::waitHeight)
                          .method("flushDebugArea", &C::flushDebugArea)
                          .method("checkBorder", &C::checkBorder, {-1, {}, 0.5})
                          .method("currFallAll", &C::currFallAll)
                          .field("u_area", &C::u_area)
                          .field("u_area2", &C::u_area2)
                          .field("floorArr", &C::floorArr)
                          .field("parentBorderObj", &C::parentBorderObj)
                          .field("extendsArea", &C::extendsArea)
                          .field("isAreaHandle", &C::isAreaHandle);

bool hasType(const Value& box) {
    return box["type"].isPresent();
}

/// 0 for a box without a kind.
int kindOf(const Value& box) {
    return box["areaType"].toInt();
}

// Not the same as a kindOf other than 0: a box with an `areaType` of 0 has a kind.
bool hasKind(const Value& box) {
    return box["areaType"].isPresent();
}

bool isBorder(const Value& box) {
    return box["type"] == 1 && kindOf(box) == kBorder;
}

// The text may stand anywhere in the id, so "地面2" is a floor as well.
bool isFloorBox(const Value& box) {
    return box["id"].toText().find("地面") != std::string::npos;
}

bool isAttackOrAction(const Value& box) {
    return !hasType(box) || kindOf(box) == kAction;
}

bool isListed(const std::vector<Value>& list, const Value& box) {
    return std::ranges::any_of(list, [&](const Value& entry) { return entry.same(box); });
}

/// Takes out what `entry` of a new frame replaces. `isKeepEntry` spares the entry itself. Gives whether the
/// entry is a body box that ends the attacks.
bool replaceFor(std::vector<Value>& list, const Value& entry, bool isKeepEntry, bool& isAttacksGone) {
    // A typed box without a kind, a shadow box or a border ends the attacks; kept and action boxes
    // do not.
    const bool endsAttacks = hasType(entry) && kindOf(entry) != kKept && kindOf(entry) != kAction;
    const auto isSpared = [&](const Value& box) { return isKeepEntry && box.same(entry); };
    // The flag makes this sweep run once per list and frame. It takes out the boxes without an
    // `areaType`, which covers body boxes without one as well as attacks.
    if (endsAttacks && !isAttacksGone) {
        isAttacksGone = true;
        std::erase_if(list, [&](const Value& box) { return !hasKind(box) && !isSpared(box); });
    }
    if (hasKind(entry)) {
        // A new box pushes out the older ones of its kind. With border A and attack B in the list,
        // a new border C removes B in the step above and A here; C itself is added later by
        // addEntry.
        const int kind = kindOf(entry);
        std::erase_if(
            list, [&](const Value& box) { return hasKind(box) && kindOf(box) == kind && !isSpared(box); });
    }
    return endsAttacks;
}

}  // namespace

// What one actor derives from the shared box records. Nothing of it is written back to them.
struct ZGameSprite::Boxes : ActorFacet {
    using ActorFacet::ActorFacet;

    /// The actor's rounded scale, x and display y when a box was placed.
    struct PlaceKey {
        double scale = kNaN;
        double x = kNaN;
        double y = kNaN;
        bool operator==(const PlaceKey&) const = default;
    };
    struct Formatted {
        // Holds the record itself, so that the address used as the map's key cannot pass to
        // another record while the entry lives.
        Value box;
        Value area;
        PlaceKey key;
    };

    void makeMask(const Value& box);
    void dropAttacks();
    /// Gives whether the border changed.
    bool addEntry(const Value& box, bool isAttacksGone, bool& isFirstAdded, bool& isFirstFloor);
    void takeShadowWidth(const Value& box);
    void checkAreaAction(const Value& box);
    /// The rider list of a floor box, which outlives the box's formatted records.
    Value ridersOf(const Value& box, const Value& formatted);
    Value measure(const std::vector<Value>& boxes) const;
    void clearDebug();
    void drawBox(const Ref<Sprite>& layer, const Value& area, uint32_t color);

    std::unordered_map<const Counted*, Formatted> areaCatch;
    // The actor's x at the last conversion, NaN before the first.
    double parentX = kNaN;
    /// The riders of each floor box, by its id.
    Value idFloorObj = Value::record();
    Ref<Quad> maskQuad;
    // Stays set after removeAreaMask, so an actor makes its mask once.
    bool isMaskMade = false;
    Value waitArea;
    std::vector<Ref<DisplayObject>> debugAreaArr;
    Ref<Quad> debugCross;
    Ref<Quad> debugArea;
};

// Taking a frame's boxes.

void ZGameSprite::areaHandle(const Value& arr) {
    if (isDispose()) return;
    isAreaHandle = true;

    // A snapshot, so that the walks below see the same boxes even if the frame's list changes
    // meanwhile.
    const std::vector<Value> list = arr.isList() ? arr.as<List>()->snapshot() : std::vector<Value>();
    for (const Value& box : list)
        if (box["oi"] == "遮罩") boxes_->makeMask(box);

    // An empty frame ends attacks and actions, but the body boxes stay, so the actor keeps its
    // size.
    if (list.empty()) {
        boxes_->dropAttacks();
        return flushDebugArea();
    }
    // While the label named in extendsArea plays, the boxes in place are carried over this once.
    // The name is cleared, so the next frame is taken as usual.
    if (!extendsArea.empty() && extendsArea == currPlayLabel()) {
        extendsArea.clear();
        return;
    }

    bool isGoneInFrame = false;
    bool isGoneInLive = false;
    bool isBodyEnding = false;
    // All removals come before the first addition. In a single pass, the second box of a kind in
    // the same frame would throw out the first. u_area2 also gives up the entry itself, which
    // addEntry puts back, while u_area keeps it in place.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!hasType(*it)) continue;
        replaceFor(u_area2, *it, false, isGoneInFrame);
        isBodyEnding = replaceFor(u_area, *it, true, isGoneInLive) || isBodyEnding;
    }

    bool isAdded = false;
    bool isFirstFloor = true;
    bool isBorderChanged = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // The condition holds back only the adding: a box that is not shown has already replaced
        // others above.
        if (!checkShowCon(*it)) continue;
        isBorderChanged = boxes_->addEntry(*it, isBodyEnding, isAdded, isFirstFloor) || isBorderChanged;
    }

    if ((isBodyEnding || isAdded) && !isDispose()) execAreas();
    // execAreas may have disposed of the actor, so this is asked again.
    if (isBorderChanged && !isDispose()) checkBorder();
}

void ZGameSprite::Boxes::dropAttacks() {
    std::erase_if(actor.u_area2, isAttackOrAction);
    std::erase_if(actor.u_area, isAttackOrAction);
}

bool ZGameSprite::Boxes::addEntry(const Value& box, bool isAttacksGone, bool& isAdded, bool& isFirstFloor) {
    const int kind = kindOf(box);
    if (kind == kAction) checkAreaAction(box);
    if (isFloorBox(box)) {
        // Only the first floor box of a frame clears the old floors. A frame without any keeps
        // those it had.
        if (isFirstFloor) actor.floorArr.clear();
        isFirstFloor = false;
        actor.floorArr.push_back(box);
    }

    bool isBorderChanged = false;
    // Compared with the last border record, so that a border repeated over many frames does not
    // set off checkBorder each time.
    if (isBorder(box) && !box.same(actor.parentBorderObj)) {
        actor.parentBorderObj = box;
        actor.srcHalfX = box["w"].toInt() / 2;
        actor.halfX = actor.srcHalfX * std::abs(actor.scaleX());
        isBorderChanged = true;
    }
    if (box["type"] == 1 && kind >= kShadowOnly && kind <= kBorder) takeShadowWidth(box);
    // A shadow box has done its work with the width and enters neither list.
    if (box["type"] == 1 && kind == kShadowOnly) return isBorderChanged;

    // If no body box has ended the attacks, the first box added does it, once, so that the frame's
    // later boxes do not remove those just put in.
    if (!isAdded && !isAttacksGone) dropAttacks();
    isAdded = true;
    if (!isListed(actor.u_area2, box)) actor.u_area2.push_back(box);
    actor.pushuarea(box);
    return isBorderChanged;
}

void ZGameSprite::Boxes::takeShadowWidth(const Value& box) {
    // A `w` of 60 at scale 1.5 gives 90, times `ss` when the box has one.
    const double width = box["w"].toNumber() * std::abs(actor.scale()) * box["ss"].numberOr(1);
    if (!actor.setShadowWidth(width)) return;
    if (actor.shadowImg && actor.shadowType() == 0) actor.shadowImg->setScaleY(actor.shadowImg->scaleX());
    if (const auto scene = actor.placedWorld()) scene->flushShadows(10);
}

void ZGameSprite::Boxes::makeMask(const Value& box) {
    const auto layer = actor.parent();
    // Without a parent the mask is not marked as made, so a later frame can try again.
    if (isMaskMade || !layer) return;
    isMaskMade = true;

    maskQuad = make<Quad>(box["w"].toNumber(), box["h"].toNumber(), kMaskColor);
    maskQuad->setPosition(box["x"].toNumber(), box["y"].toNumber());
    // The quad takes its place in the actor's own space first, and the actor's matrix then carries
    // it into the parent's. As a child of the parent, it does not move along with the actor
    // afterwards.
    maskQuad->setTransformationMatrix(maskQuad->transformationMatrix().then(actor.transformationMatrix()));
    layer->addChild(maskQuad);
    actor.setMask(maskQuad);
}

// Plays the effects listed in `oi` at the box's place in the parent's space. Nothing is played
// while that place cannot be worked out, as when the actor is off the stage.
void ZGameSprite::Boxes::checkAreaAction(const Value& box) {
    Value spawns = box["oi"];
    if (!spawns.truthy()) return;
    // With this prefix the text is a reference, and the effects come from the configuration.
    if (spawns.view().starts_with("配置:")) spawns = Util::getPeizhi(spawns.view());
    if (!spawns.truthy()) return;
    const Value place = actor.getFormatAreaObj(box);
    if (place.isAbsent()) return;

    const std::string text = spawns.str();
    std::vector<std::string_view> pieces;
    // Splits at the semicolons: "a;b;" gives "a", "b" and an empty piece. They are played from the
    // last to the first, so b before a, and empty ones are skipped. The pieces point into `text`,
    // which must outlive them.
    for (size_t begin = 0;;) {
        const size_t end = text.find(';', begin);
        pieces.push_back(std::string_view(text).substr(begin, end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (!it->empty()) actor.playEffectByStr(*it, {}, {}, false, place);
}

// Boxes in the parent's space.

Value ZGameSprite::getFormatAreaObj(const Value& box) {
    const auto layer = parent();
    if (!layer || !placedWorld() || !stage() || isDispose() || box.isAbsent()) return {};

    Boxes& state = *boxes_.operator->();
    // A jump in x by more than minJumpY throws out the whole cache and not just this box's entry.
    // On the first call parentX is NaN and nothing is cleared.
    if (std::abs(x() - state.parentX) > minJumpY) state.areaCatch.clear();
    state.parentX = x();

    // A box may belong to a display object of its own, and its coordinates then count in that
    // object's space.
    const auto inner = box["zm"].as<DisplayObject>();
    const DisplayObject& source = inner ? *inner : *this;
    // Rounded down, so movement within one pixel reuses the rectangle: x 100.2 and 100.9 share an
    // entry, 101 does not.
    const Boxes::PlaceKey key{std::floor(scale()), std::floor(x()), std::floor(superY())};
    auto cached = state.areaCatch.find(box.identity());
    if (cached != state.areaCatch.end() && cached->second.key == key) return cached->second.area;

    const double bx = box["x"].toNumber();
    const double by = box["y"].toNumber();
    // Converts two opposite corners and sorts them, since a mirrored actor swaps left and right.
    // With the actor at 100 and scaleX -1, a box at x 10 with `w` 20 gives the corners 90 and 70,
    // so `x` is 70, `x2` 90 and `w` 20.
    const Point a = layer->globalToLocal(source.localToGlobal({bx, by}));
    const Point b =
        layer->globalToLocal(source.localToGlobal({bx + box["w"].toNumber(), by + box["h"].toNumber()}));
    const double left = std::min(a.x, b.x);
    const double top = std::min(a.y, b.y);
    const double right = std::max(a.x, b.x);
    const double bottom = std::max(a.y, b.y);
    const Value area = Value::record(
        {{"x", left}, {"y", top}, {"x2", right}, {"y2", bottom}, {"w", right - left}, {"h", bottom - top}});
    // A floor's area also names its carrier and its riders, which currFallAll relies on.
    if (isFloorBox(box)) {
        area.set("zg", this);
        area.set("parr", state.ridersOf(box, area));
    }
    state.areaCatch[box.identity()] = {box, area, key};
    return area;
}

Value ZGameSprite::Boxes::ridersOf(const Value& box, const Value& formatted) {
    const Text id = box["id"].toKey();
    // Found by id and not by record, so the riders stay when the next frame shows the same floor
    // with another record.
    Value riders = idFloorObj[id];
    if (riders.isAbsent()) {
        riders = Value::list();
        idFloorObj.set(id, riders);
    }
    // Those who stood on an older record of this floor stand on the new one.
    for (const Value& rider : riders.items()) {
        const auto standing = rider.as<ZGameSprite>();
        // Only those whose current floor still holds this very list are moved over; a rider who
        // has gone on to another floor is left alone.
        if (standing && standing->currFloor.opt("parr").same(riders)) standing->currFloor = formatted;
    }
    return riders;
}

void ZGameSprite::dropAreaCatch() {
    boxes_->areaCatch.clear();
}

void ZGameSprite::setScaleX(double scale) {
    // Worked out from the unscaled half width, so repeated scaling does not add up: 20 at scale
    // -1.5 gives 30. Before the first border srcHalfX is NaN and halfX stays as it is.
    if (!isNaN(srcHalfX)) halfX = srcHalfX * std::abs(scale);
    ZGameClip::setScaleX(scale);
}

// The live boxes.

void ZGameSprite::pushuarea(const Value& box) {
    // The same record is listed once, even when several frames show it.
    if (!isListed(u_area, box)) u_area.push_back(box);
}

void ZGameSprite::removeuarea(int index) {
    if (index >= 0 && index < static_cast<int>(u_area.size())) u_area.erase(u_area.begin() + index);
}

// Empties the live boxes only; u_area2 still gives the body's size.
void ZGameSprite::clearuarea() {
    u_area.clear();
}

void ZGameSprite::removeOptionAreas() {
    const auto isOptioned = [](const Value& box) {
        return box["type"] == 1 && !hasKind(box) && box["oi"].truthy();
    };
    std::erase_if(u_area, isOptioned);
    std::erase_if(u_area2, isOptioned);
}

void ZGameSprite::removeAreaMask() {
    const auto quad = std::exchange(boxes_->maskQuad, nullptr);
    if (!quad) return;
    // If another mask has been set since, it stays.
    if (mask() == quad) setMask(nullptr);
    Util::disposeDisplay(quad);
}

// The size of the body.

double ZGameSprite::getAreaWidth() const {
    const Value body = boxes_->measure(u_area2);
    // Boxes are measured unscaled, so the display width is divided back to match: 150 at scale
    // -1.5 gives 100.
    return body.isPresent() ? body["w"].toNumber() : width() / std::abs(scaleX());
}

double ZGameSprite::getAreaHeight() const {
    const Value body = boxes_->measure(u_area2);
    return body.isPresent() ? body["h"].toNumber() : height() / std::abs(scaleY());
}

// The first border found from the end wins at once. Without one, the walk goes on and the body box
// with the lowest index is left; absent when there is none.
Value ZGameSprite::Boxes::measure(const std::vector<Value>& boxes) const {
    Value body;
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (isBorder(*it)) return *it;
        if ((*it)["type"] == 1) body = *it;
    }
    return body;
}

Value ZGameSprite::getUAreaObj() const {
    return boxes_->measure(u_area2);
}

Value ZGameSprite::getUnderattackAreaObj(bool isGetCurr) const {
    // Walks forward, so without a border the last body box wins, whereas measure ends on the
    // first.
    const auto find = [](const std::vector<Value>& boxes) {
        Value body;
        for (const Value& box : boxes) {
            if (isBorder(box)) return box;
            if (box["type"] == 1) body = box;
        }
        return body;
    };
    // When not asked for the current frame, the clip's frame 0 comes first; the current boxes
    // serve only if it has no body.
    if (!isGetCurr) {
        const Value frames = mcObj_.opt("areaObject");
        const Value first = frames.isPresent() ? frames.get(0) : Value();
        if (first.isList()) {
            if (const Value body = find(first.as<List>()->snapshot()); body.isPresent()) return body;
        }
    }
    return find(u_area2);
}

Value ZGameSprite::waitArea() const {
    Boxes& state = *boxes_.operator->();
    // The idle body is looked up once and then kept. If the idle frame gives none, the next call
    // looks again.
    if (state.waitArea.isPresent()) return state.waitArea;

    const Value idle = getLabelObj(daiji);
    const Value frames = mcObj_.opt("areaObject");
    const Value boxes = frames.isPresent() ? frames.get(idle.opt("begin").intOr(0)) : Value();
    if (boxes.isList()) state.waitArea = state.measure(boxes.as<List>()->snapshot());
    return state.waitArea;
}

double ZGameSprite::waitWidth() const {
    const Value idle = waitArea();
    return idle.isPresent() ? idle["w"].toNumber() : width() / std::abs(scaleX());
}

double ZGameSprite::waitHeight() const {
    const Value idle = waitArea();
    return idle.isPresent() ? idle["h"].toNumber() : height() / std::abs(scaleY());
}

void ZGameSprite::measureWaitArea() {
    // Takes the current body as the idle one, but only if none is known yet.
    if (boxes_->waitArea.isAbsent()) boxes_->waitArea = boxes_->measure(u_area2);
}

// Debug drawing.

void ZGameSprite::flushDebugArea() {
    const auto layer = parent();
    if (!isDebugArea || !layer) return;
    Boxes& state = *boxes_.operator->();

    if (!state.debugCross) {
        state.debugCross = make<Quad>(kCrossSize, kCrossSize, kCrossColor);
        state.debugCross->alignPivot();
    }
    state.debugCross->setPosition(x(), superY());
    layer->addChild(state.debugCross);

    state.clearDebug();
    // Drawn from u_area2, so attack boxes already spent by a strike still show.
    for (const Value& box : u_area2) {
        const uint32_t color = !hasType(box)            ? kAttackColor
                               : kindOf(box) == kAction ? kActionColor
                               : isBorder(box)          ? kBorderColor
                                                        : kBodyColor;
        if (const Value area = getFormatAreaObj(box); area.isPresent()) state.drawBox(layer, area, color);
        // Drawn a second time as a child of the actor, with the record's own unconverted numbers.
        if (box["id"] == "debug") {
            const auto inside = make<Quad>(box["w"].toNumber(), box["h"].toNumber(), kDebugBoxColor);
            inside->setPosition(box["x"].toNumber(), box["y"].toNumber());
            inside->setAlpha(kDebugAlpha);
            addChild(inside);
            state.debugAreaArr.push_back(inside);
        }
    }
    for (const Value& box : floorArr)
        if (const Value area = getFormatAreaObj(box); area.isPresent())
            state.drawBox(layer, area, kFloorColor);
}

void ZGameSprite::Boxes::drawBox(const Ref<Sprite>& layer, const Value& area, uint32_t color) {
    // At least one pixel each way, so that a box without width or height can still be seen.
    const auto quad =
        make<Quad>(std::max(area["w"].toNumber(), 1.0), std::max(area["h"].toNumber(), 1.0), color);
    quad->setPosition(area["x"].toNumber(), area["y"].toNumber());
    quad->setAlpha(kDebugAlpha);
    layer->addChild(quad);
    debugAreaArr.push_back(quad);
}

void ZGameSprite::Boxes::clearDebug() {
    for (const auto& d : std::exchange(debugAreaArr, {})) Util::disposeDisplay(d);
}

// Floors that it carries.

void ZGameSprite::currFallAll() {
    // Both the floors and each rider list are copied, since a fall can change them during the
    // walk.
    for (const Value& box : std::vector(floorArr)) {
        const Value area = getFormatAreaObj(box);
        if (area.isAbsent()) continue;
        // The list is there whenever the area is, because floorArr holds only floor boxes.
        for (const Value& rider : area["parr"].as<List>()->snapshot()) {
            const auto standing = rider.as<ZGameSprite>();
            if (standing && standing->stage() && standing->cfy) standing->cfy->fall(area);
        }
    }
}

// The cross, the debug quads and the mask hang on the parent, so they would outlast the actor if
// they were not disposed of here.
void ZGameSprite::disposeBoxes() {
    if (!boxes_.isMade()) return;
    Boxes& state = *boxes_.operator->();
    state.areaCatch.clear();
    state.idFloorObj = Value::record();
    state.clearDebug();
    if (const auto cross = std::exchange(state.debugCross, nullptr)) Util::disposeDisplay(cross);
    removeAreaMask();
}

}  // namespace quorin
