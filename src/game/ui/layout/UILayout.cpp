/*
 * Reads which children and areas of a clip stretch, keep to an edge or follow another, and fits
 * them to a new box on each pass. Entries without a leader go to property_, the others to follow_,
 * grouped by their leader's name. layOut stretches and anchors the former, then moves followers
 * after their leader, recursively, by how far it has come from its design box. In a piece frame
 * the far pieces are set only once the middle ones have their size. Since the sums start from the
 * design boxes, repeated passes do not accumulate.
 */
#include "game/ui/layout/UILayout.h"

#include <algorithm>

#include "game/ui/layout/LayoutEntry.h"
#include "movie/clip/ZClip.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr Key kFrameTypeKey = "uiType";
constexpr int kHorizontal = 2;
/// What a stretched piece loses of its texture, on each axis on which it stretches.
constexpr double kCrop = 2;

Ref<DisplayObject> childOrNull(const ZClip& clip, int index) {
    return index >= 0 && index < clip.numChildren() ? clip.getChildAt(index) : nullptr;
}

/// All zero for a piece that the designer left out.
Rect pieceBox(const ZClip& clip, int index) {
    const auto piece = childOrNull(clip, index);
    return piece ? Rect{piece->x(), piece->y(), piece->width(), piece->height()} : Rect();
}

/// Moves a follower with its leader's right and bottom edges, and lets it grow by as much.
void followLeader(LayoutEntry& follower, const Rect& leader, const Rect& leaderDesign) {
    const Rect& design = follower.design;
    // A leader designed to end at 100 that now ends at 150 takes a follower from its designed x of
    // 110 to 160.
    if (follower.isAnchored('R')) follower.setX(design.x + leader.right() - leaderDesign.right());
    if (follower.isAnchored('B')) follower.setY(design.y + leader.bottom() - leaderDesign.bottom());
    if (follower.isCentred('H'))
        follower.setX(leader.x + halved(leader.width - follower.box().width) + follower.pivotOffset().x);
    if (follower.isCentred('V'))
        follower.setY(leader.y + halved(leader.height - follower.box().height) + follower.pivotOffset().y);

    // The letter is looked up in the type, so stretchWH grows on both axes. A leader that went
    // from 200 to 260 wide adds 60 to the follower's designed width.
    const auto grows = [&](char axis) { return follower.type.find(axis) != std::string::npos; };
    if (grows('W')) follower.setWidth(design.width + leader.width - leaderDesign.width);
    if (grows('H')) follower.setHeight(design.height + leader.height - leaderDesign.height);
}

}  // namespace

// Reading the rules.

Ref<UILayout> UILayout::of(ZClip& clip) {
    const auto layout = make<UILayout>();
    const Value byFrame = clip.mcObj().opt("uiObj");
    const Value items = byFrame.isPresent() ? byFrame[clip.currFrame] : Value();
    for (const auto& [key, item] : items.entries()) {
        if (!item.isRecord()) continue;
        key.key() == kFrameTypeKey ? layout->readFrameType(clip, item)
                                   : layout->readItem(clip, items, key, item);
    }
    // Areas are enlisted after the children and do not enter initDisplayObj_, so entryOf cannot
    // find them.
    for (const Value& area : lastFirst(clip.getCurrArea()))
        if (LayoutEntry::takesPart(area)) layout->enlist(make<LayoutEntry>(area));

    return layout->property_.empty() && layout->follow_.empty() ? nullptr : layout;
}

void UILayout::readFrameType(const ZClip& clip, const Value& uiType) {
    const int pieces = uiType["type"].toInt();
    const Rect first = pieceBox(clip, 0);
    // Pieces run column by column, so index 2 ends the first column and the last index lies in the
    // last one. With side columns 10 and 12 wide and the first piece at x 0, the borders take 22
    // across.
    const Point borders{first.right() + pieceBox(clip, pieces - 1).width,
                        first.bottom() + pieceBox(clip, 2).height};
    if (pieces == 8 || pieces == 9) {
        frame_ = Frame::eightOrNinePieces;
        cut_ = borders;
    } else if (pieces == 3) {
        frame_ = Frame::threePieces;
        cut_ = uiType["pType"] == kHorizontal ? Point{borders.x, 0} : Point{0, borders.y};
    }
}

void UILayout::readItem(const ZClip& clip, const Value& items, const Text& key, const Value& item) {
    const double index = toNumber(key.view());
    const auto display = isNaN(index) ? clip.getChildByName(key.view()) : childOrNull(clip, toInt(index));
    if (!display) return;
    // A key may be a child's index or its name. When a child has rules under both, the name wins
    // and the index entry is logged and dropped.
    if (!isNaN(index) && !display->name.empty() && items[display->name].isPresent())
        return Log::debug("uiObj中貌似有冗余数据：" + key.str(), Log::ERROR);

    if (!entryOf(display)) initDisplayObj_.push_back(make<LayoutEntry>(display, item));
    enlist(entryOf(display));
}

void UILayout::enlist(const Ref<LayoutEntry>& entry) {
    if (!entry->follow) return property_.push_back(entry);

    const auto known = std::ranges::find(follow_, *entry->follow, &Followers::leader);
    known == follow_.end() ? follow_.push_back({*entry->follow, {entry}}) : known->entries.push_back(entry);
}

Ref<LayoutEntry> UILayout::entryOf(const Ref<DisplayObject>& display) const {
    for (const auto& entry : initDisplayObj_)
        if (entry->display() == display) return entry;
    return nullptr;
}

// A pass.

void UILayout::layOut(const ZClip& clip, const Pass& pass) {
    ++passNumber_;
    // The borders are taken off both sizes, so that the factor applies to the middle alone. With
    // borders of 22, a clip built 122 wide and a box of 222 give 200 / 100 = 2.
    factor_ = {(pass.box.x - cut_.x) / (pass.srcSize.x - cut_.x),
               (pass.box.y - cut_.y) / (pass.srcSize.y - cut_.y)};

    for (const auto& entry : property_) {
        const bool stretches = entry->stretchesW() || entry->stretchesH();
        // Stretching comes before anchoring, since centring reads the new width and height.
        if (stretches) stretch(*entry, pass);
        if (frame_ == Frame::none) {
            anchor(*entry, pass);
            if (stretches || !entry->anchor.empty()) updateFollowers(*entry);
        } else if (stretches) {
            entry->showCroppedCopy({entry->stretchesW() ? kCrop : 0, entry->stretchesH() ? kCrop : 0},
                                   clip.libObj());
        }
    }
    if (frame_ != Frame::none) anchorPieces(clip);

    // Picks up the leaders that the first loop passed over: those in a piece frame, and those with
    // neither a stretch nor an anchor. ledInPass spares the ones already done, be it as leaders or
    // as followers.
    for (const Followers& followers : follow_) {
        const auto child = clip.getChildByName(followers.leader);
        const auto leader = child ? entryOf(child) : nullptr;
        if (leader && leader->ledInPass != passNumber_) updateFollowers(*leader);
    }
}

void UILayout::stretch(LayoutEntry& entry, const Pass& pass) const {
    // With a design 1000 wide and 1200 visible, an entry of 300 grows to 500. By a factor of 1.5,
    // one of 33 comes to 49.5 before toInt makes it whole.
    const Point designed{entry.design.width, entry.design.height};
    // On a screen with a design size it keeps its margins, and elsewhere its share.
    const Point size = pass.design && frame_ == Frame::none ? designed + (pass.visible - *pass.design)
                                                            : Point{double(toInt(designed.x * factor_.x)),
                                                                    double(toInt(designed.y * factor_.y))};
    if (entry.stretchesH()) entry.setHeight(size.y);
    if (entry.stretchesW()) entry.setWidth(size.x);
}

void UILayout::anchor(LayoutEntry& entry, const Pass& pass) const {
    const Rect& design = entry.design;
    if (pass.design) {
        // Only the axis with room to spare moves an entry. With isFreeX and 200 to spare, an R
        // entry designed at x 900 goes to 1100, while a B entry returns to its designed y.
        const Point surplus = pass.visible - *pass.design;
        if (entry.isAnchored('R')) entry.setX(design.x + (pass.isFreeX ? surplus.x : 0));
        if (entry.isAnchored('B')) entry.setY(design.y + (pass.isFreeX ? 0 : surplus.y));
    } else {
        if (entry.isAnchored('R')) entry.setX(toInt(design.x * factor_.x));
        if (entry.isAnchored('B')) entry.setY(toInt(design.y * factor_.y));
    }
    // Centring uses the visible size in both cases and comes last, so it wins over an edge on the
    // same axis.
    if (entry.isCentred('H')) entry.setX(halved(pass.visible.x - entry.box().width));
    if (entry.isCentred('V')) entry.setY(halved(pass.visible.y - entry.box().height));
}

/// The far pieces close up to the stretched ones, so that rounding leaves no gap.
void UILayout::anchorPieces(const ZClip& clip) const {
    std::optional<double> dx;
    std::optional<double> dy;
    for (const auto& entry : property_) {
        if (frame_ == Frame::threePieces) {
            if (entry->anchor == "R") entry->setX(pieceBox(clip, 1).right());
            if (entry->anchor == "B") entry->setY(pieceBox(clip, 1).bottom());
            continue;
        }
        // Piece 1 is the middle of the left column and piece 3 the top of the middle column. The
        // first anchored entry sets the shift and later ones share it: if piece 1 ends at 150 and
        // that entry was designed at y 100, they move down by 50.
        if (entry->isAnchored('B')) {
            if (!dy) dy = pieceBox(clip, 1).bottom() - entry->design.y;
            entry->setY(entry->design.y + *dy);
        }
        if (entry->isAnchored('R')) {
            if (!dx) dx = pieceBox(clip, 3).right() - entry->design.x;
            entry->setX(entry->design.x + *dx);
        }
    }
}

void UILayout::updateFollowers(LayoutEntry& leader) {
    // Marked even when nobody follows, so that the last loop of layOut does not come back to it.
    leader.ledInPass = passNumber_;
    const auto followers = std::ranges::find(follow_, leader.name(), &Followers::leader);
    if (followers == follow_.end()) return;

    const Rect box = leader.box();
    leader.isLeading = true;
    for (auto follower = followers->entries.rbegin(); follower != followers->entries.rend(); ++follower) {
        // Entries that follow each other in a ring would never be done.
        if ((*follower)->isLeading) continue;
        followLeader(**follower, box, leader.design);
        // Goes depth first: a follower is in its new place before its own followers measure their
        // shift against it.
        updateFollowers(**follower);
    }
    leader.isLeading = false;
}

}  // namespace quorin
