/*
 * Sorts rectangles into the cells of a quadtree, so that an overlap test need only look at entries
 * that share a cell. The tree is built whole at once, and `route` then walks down to leaves,
 * handing them to the caller's visitor, which files or reads entries.
 */
#include "hitcheck/TreeNode.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kNodeClass = defineClass<ZHitNode>("hitcheck.ZHitNode")
                            .field("x", &ZHitNode::x)
                            .field("y", &ZHitNode::y)
                            .field("x2", &ZHitNode::x2)
                            .field("y2", &ZHitNode::y2)
                            .field("o", &ZHitNode::o)
                            .field("group", &ZHitNode::group);

}  // namespace

void ZHitNode::clear(bool isClearOnly) {
    // The list is emptied before the walk, and a cell that died with an old tree fails to lock and
    // is passed over.
    for (const auto& held : std::exchange(tns, {})) {
        if (const auto leaf = held.lock(); leaf && !isClearOnly) std::erase(leaf->data, this);
    }
}

TreeNode::TreeNode(double x, double y, double w, double h, int deep) {
    if (deep <= 0) return;

    const double halfW = toInt(w) >> 1;
    const double halfH = toInt(h) >> 1;
    split_ = {x + halfW, y + halfH};
    q1_ = make<TreeNode>(split_.x, y, halfW, halfH, deep - 1);
    q2_ = make<TreeNode>(split_.x, split_.y, halfW, halfH, deep - 1);
    q3_ = make<TreeNode>(x, split_.y, halfW, halfH, deep - 1);
    q4_ = make<TreeNode>(x, y, halfW, halfH, deep - 1);
}

void TreeNode::forEachLeaf(const Visit& visit) {
    if (isLeaf()) return visit(*this);
    for (const auto& quarter : {q1_, q2_, q3_, q4_}) quarter->forEachLeaf(visit);
}

void TreeNode::route(const HitArea& area, const Visit& visit) {
    if (isLeaf()) return visit(*this);

    // A corner on the split counts as left: with the split at 100, a span from 90 to 110 goes both
    // ways and one from 80 to 100 only left.
    const bool right = area.x > split_.x || area.x2 > split_.x;
    const bool left = !(area.x > split_.x);
    const bool bottom = area.y > split_.y || area.y2 > split_.y;
    const bool top = !(area.y > split_.y) || (left && right);
    if (right && top) q1_->route(area, visit);
    if (right && bottom) q2_->route(area, visit);
    if (left && bottom) q3_->route(area, visit);
    if (left && top) q4_->route(area, visit);
}

}  // namespace quorin
