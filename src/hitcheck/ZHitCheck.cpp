/*
 * Answers whether points, spans and rectangles meet, by plain arithmetic for single pairs and
 * through a quadtree for many. `addCheck` keeps one entry for an object and files it in the leaves
 * its rectangle may reach; both queries then walk leaves, test the entries there and gather the
 * matches in one shared list. The tree can be rebuilt or emptied while the entries live on by
 * object, so these must be added anew to be found.
 */
#include "hitcheck/ZHitCheck.h"

#include "hitcheck/TreeNode.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Drawings.h"

namespace quorin {
namespace {

constexpr int kTreeLevels = 2;
constexpr uint32_t kDebugColor = 0xFF0000;
constexpr double kDebugAlpha = 0.3;

using Self = ZHitCheck;
using ByCorners = bool (*)(double, double, double, double, double, double, double, double);
using AtPoint = bool (*)(const Ref<DisplayObject>&, double, double, double);

// The casts pick one overload each of `checkIsHit` and `checkHitDisplay`, whose bare names would
// be ambiguous here.
const auto kClass =
    defineClass<ZHitCheck>("hitcheck.ZHitCheck")
        .constructor<double, double, double, double, Ref<Sprite>>()
        .staticFunction("checkHitPoint", Self::checkHitPoint)
        .staticFunction("checkHitPoint2", Self::checkHitPoint2)
        .staticFunction("checkHitAreaObj", Self::checkHitAreaObj)
        .staticFunction("checkHitDisplayObj", Self::checkHitDisplayObj)
        .staticFunction("checkHitPointObject", Self::checkHitPointObject)
        .staticFunction("checkHitX", Self::checkHitX)
        .staticFunction("checkIsHitX", Self::checkIsHitX)
        .staticFunction("checkIsHit", static_cast<ByCorners>(Self::checkIsHit))
        .staticFunction("checkIsHit2", Self::checkIsHit2)
        .staticFunction("crossX", Self::crossX)
        .staticFunction("crossPoint", Self::crossPoint)
        .staticFunction("getDisplayAreaObject", Self::getDisplayAreaObject, {{}, 1})
        .staticFunction("checkHitDisplay", static_cast<AtPoint>(Self::checkHitDisplay), {{}, {}, {}, 1})
        .staticFunction("checkHitDisplayLocal", Self::checkHitDisplayLocal)
        .method("resize", &Self::resize)
        .method("addCheck", &Self::addCheck)
        .method("removeCheck", &Self::removeCheck)
        .method("clear", &Self::clear)
        .method("checkHit", &Self::checkHit)
        .method("checkAllkHit", &Self::checkAllkHit);

// Renders the area's drawing at its scale `i_s`, or at 1 without one. The size is kept to at least
// one pixel each way, even for an empty drawing.
Ref<Picture> drawShape(const Value& area) {
    Drawing drawing;
    Util::draw(area["igd"], drawing);
    const double scale = area["i_s"].numberOr(1);
    const Matrix scaling = Matrix::scaling(scale, scale);
    const Rect drawn = scaling.transformRect(drawing.bounds());
    return drawing.toPicture(std::max(toInt(drawn.width), 1), std::max(toInt(drawn.height), 1), scaling);
}

// Takes the later start and the earlier end: 0 to 10 and 6 to 20 share 6 to 10, so 8. Without an
// overlap the two change places, and 0 to 4 with 10 to 20 gives 7, the middle of the gap.
double middleOfOverlap(double start1, double end1, double start2, double end2) {
    const double start = start1 < start2 ? start2 : start1;
    const double end = end1 > end2 ? end2 : end1;
    return start + (end - start) * 0.5;
}

}  // namespace

Value ValueTraits<HitArea>::to(const HitArea& area) {
    return Value::record({{"x", area.x}, {"y", area.y}, {"x2", area.x2}, {"y2", area.y2}});
}

HitArea ValueTraits<HitArea>::from(const Value& record) {
    return {record["x"].toNumber(), record["y"].toNumber(), record["x2"].toNumber(), record["y2"].toNumber()};
}

bool ZHitCheck::checkHitAreaObj(const Value& area, double x, double y) {
    return area.isPresent() && checkHitPoint(area["x"].toNumber(), area["y"].toNumber(), area["w"].toNumber(),
                                             area["h"].toNumber(), {x, y});
}

bool ZHitCheck::checkHitPointObject(const Value& area, Point point) {
    if (!checkHitAreaObj(area, point.x, point.y)) return false;
    if (area["igd"].isAbsent()) return true;

    // Drawn once, on the first point that falls in the rectangle. A later change of `igd` or `i_s`
    // has no effect while `bd` still holds a picture.
    if (!area["bd"].peek<Picture>()) area.set("bd", drawShape(area));
    const Point inside = point - fromValue<Point>(area);
    // The top byte of a pixel is its alpha, so even a faintly drawn spot is hit.
    return area["bd"].as<Picture>()->pixel(toInt(inside.x), toInt(inside.y)) >> 24 != 0;
}

double ZHitCheck::crossX(double x1, double x12, double x2, double x22, double halfW2, double halfW1) {
    // A half width that is not given is worked out from its span. For 0 to 10 against 8 to 20 the
    // half is 6 and 0 < 14, so the first goes left by 8 - 10 = -2; for 15 to 25 it goes right by
    // 20 - 15 = 5.
    const bool goesLeft = x1 < x2 ? x1 < x2 + givenOr(halfW2, toInt(x22 - x2) >> 1)
                                  : !(x2 < x1 + givenOr(halfW1, toInt(x12 - x1) >> 1));
    return goesLeft ? x2 - x12 : x22 - x1;
}

Point ZHitCheck::crossPoint(double x1, double y1, double x12, double y12, double x2, double y2, double x22,
                            double y22) {
    return {middleOfOverlap(x1, x12, x2, x22), middleOfOverlap(y1, y12, y2, y22)};
}

std::optional<HitArea> ZHitCheck::getDisplayAreaObject(const Ref<DisplayObject>& d, double s) {
    const auto parent = d ? d->parent() : nullptr;
    if (!parent || !d->stage()) return std::nullopt;

    Rect box = d->bounds();
    // Half of the growth goes to each side: a width of 100 at `s` 1.2 gains 10 left and 10 right.
    if (s != 1) box = box.inflated(box.width * (s - 1) / 2, box.height * (s - 1) / 2);
    const Point first = parent->localToGlobal(box.topLeft());
    const Point last = parent->localToGlobal(box.bottomRight());
    return HitArea{first.x, first.y, last.x, last.y};
}

bool ZHitCheck::checkHitDisplayLocal(const Ref<DisplayObject>& d, double x, double y) {
    // The pivot is in the display's own units, hence the scale: x 50 with pivot 10 at scale 2 puts
    // the left edge at 30.
    return checkHitPoint(d->x() - d->pivotX() * d->scaleX(), d->y() - d->pivotY() * d->scaleY(), d->width(),
                         d->height(), {x, y});
}

// The quadtree.

void ZHitCheck::construct(double x, double y, double w, double h, const Ref<Sprite>& debugLayer) {
    debugLayer_ = debugLayer;
    resize(x, y, w, h);
}

void ZHitCheck::resize(double x, double y, double w, double h) {
    // The old cells go with the old root. Entries stay in `nodes_`, and their weak links to those
    // cells simply expire.
    root_ = make<TreeNode>(x, y, w, h, kTreeLevels);
}

Ref<ZHitNode> ZHitCheck::addCheck(double x, double y, double w, double h, const Value& object,
                                  const MaybeText& group, bool isClearOnly) {
    if (w == 0 || h == 0) return nullptr;

    // The slot is found by the object's identity, so adding an object again moves its entry
    // instead of making a second one.
    Ref<ZHitNode>& node = nodes_[object.identity()];
    if (!node) node = make<ZHitNode>();
    static_cast<HitArea&>(*node) = {x, y, x + w, y + h};
    node->o = object;
    node->group = group;
    // Must come before `route`, which files the entry anew. With `isClearOnly` the old cells are
    // not touched, so they must have been emptied already or the entry would be in them twice.
    node->clear(isClearOnly);
    root_->route(*node, [&](TreeNode& leaf) {
        leaf.data.push_back(node);
        node->tns.emplace_back(&leaf);
    });

    if (debugLayer_) {
        const auto box = debugLayer_->addNew<Quad>(w, h, kDebugColor);
        box->setPosition(x, y);
        box->setAlpha(kDebugAlpha);
    }
    return node;
}

void ZHitCheck::removeCheck(const Value& object) {
    // The extracted handle keeps the entry alive until the cells have been swept.
    const auto removed = nodes_.extract(object.identity());
    if (!removed) return;

    // Its own list lacks the cells that an `isClearOnly` made it forget.
    removed.mapped()->clear(true);
    root_->forEachLeaf([&](TreeNode& leaf) { std::erase(leaf.data, removed.mapped()); });
}

void ZHitCheck::clear() {
    // Only the cells are emptied. The entries still list them, which is what `isClearOnly` in the
    // next `addCheck` makes them forget cheaply.
    root_->forEachLeaf([](TreeNode& leaf) { leaf.data.clear(); });
    if (debugLayer_) debugLayer_->removeChildren(true);
}

const ZHitCheck::Hits& ZHitCheck::checkHit(double x, double y, double w, double h, const MaybeText& passGroup,
                                           int checkType) {
    beginQuery();
    const HitArea area{x, y, x + w, y + h};
    root_->route(area, [&](TreeNode& leaf) {
        for (auto node = leaf.data.rbegin(); node != leaf.data.rend(); ++node) {
            // With `passGroup` "a" and `checkType` 0, an entry of "a" gives true == false and is
            // left out, while one of "b" gives false == false and passes. Any other `checkType`
            // turns both around.
            const bool passes = !passGroup || ((*node)->group == passGroup) == (checkType != 0);
            if (passes && checkIsHit(area, **node)) addHitNode(*node);
        }
    });
    return hits_;
}

const ZHitCheck::Hits& ZHitCheck::checkAllkHit() {
    beginQuery();
    root_->forEachLeaf([&](TreeNode& leaf) {
        for (auto one = leaf.data.begin(); one != leaf.data.end(); ++one) {
            // Comparing within a leaf is enough: two rectangles that overlap have a point in
            // common, and both are filed in the leaf that it leads to.
            for (auto other = one + 1; other != leaf.data.end(); ++other)
                if (*one != *other && checkIsHit(**one, **other)) addHit(*one, *other);
        }
    });
    return hits_;
}

void ZHitCheck::beginQuery() {
    hits_.clear();
    // Raising the number makes the marks of earlier queries stale without a visit to the entries.
    // The first query is 1, as a new entry is marked 0.
    ++query_;
}

void ZHitCheck::addHitNode(const Ref<ZHitNode>& node) {
    // Tests and marks in one step, so an entry met in four cells, or in several pairs, is listed
    // once.
    if (std::exchange(node->foundBy, query_) != query_) hits_.push_back(node);
}

void ZHitCheck::addHit(const Ref<ZHitNode>& one, const Ref<ZHitNode>& other) {
    addHitNode(one);
    addHitNode(other);
}

}  // namespace quorin
