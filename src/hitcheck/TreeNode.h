#pragma once

#include <functional>
#include <vector>

#include "hitcheck/ZHitCheck.h"

namespace quorin {

/// An entry of the quadtree: the rectangle that stands for an object.
class ZHitNode : public Object, public HitArea {
public:
    /// Forgets its cells and, unless `isClearOnly`, leaves them.
    void clear(bool isClearOnly = false);

    Value o;
    MaybeText group;
    /// The leaves that hold it.
    std::vector<Weak<TreeNode>> tns;
    /// The last query that found it, so that none lists it twice.
    uint64_t foundBy = 0;
};

/// A cell of the quadtree: a leaf with entries, or four smaller cells.
class TreeNode : public Object {
public:
    using Visit = std::function<void(TreeNode& leaf)>;

    /// `deep` is the number of levels below it.
    TreeNode(double x, double y, double w, double h, int deep);

    void forEachLeaf(const Visit& visit);
    /// The leaves that a rectangle may reach. One outside the tree goes to the nearest ones.
    void route(const HitArea& area, const Visit& visit);

    std::vector<Ref<ZHitNode>> data;

private:
    bool isLeaf() const { return !q1_; }

    Point split_;
    /// Clockwise from the top right.
    Ref<TreeNode> q1_;
    Ref<TreeNode> q2_;
    Ref<TreeNode> q3_;
    Ref<TreeNode> q4_;
};

}  // namespace quorin
