/*
 * Cuts a clip's first picture along recorded lines into columns of pieces, then fits them to a
 * size. The number of pieces settles whether they form a grid, a row or a column, or stay fixed.
 * layOut moves the far pieces to the far edges and gives the middle what is left. The middle of a
 * row or column is wrapped in a ResizeUISprite, while a grid squeezes its middle pieces down to a
 * limit and then masks them. The masks are kept for reuse until disposeMasks.
 */
#include "game/ui/layout/UISlices.h"

#include <algorithm>

#include "game/ui/layout/ResizeUISprite.h"
#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/SubTexture.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

/// "Centre scale": the share of its own size down to which the middle of a grid is squeezed.
constexpr Key kCentreShareKey = "中心缩放";
constexpr double kDefaultCentreShare = 0.5;
constexpr double kLeastMiddle = 3;

/// 0, the lines in order, and `end`.
std::vector<double> edgesOf(const Value& lines, double end) {
    // Lines at 60 and 20 on a width of 100 give 0, 20, 60 and 100, so three pieces. A line that is
    // no number counts as 0.
    std::vector<double> edges{0};
    for (const Value& line : lines.items()) edges.push_back(givenOr(line.toNumber(), 0));
    std::sort(edges.begin() + 1, edges.end());
    edges.push_back(end);
    return edges;
}

/// `region` counts the margins that the atlas has trimmed off.
Ref<Texture> pieceOf(const Ref<Texture>& texture, const Rect& region) {
    if (!texture->frame()) return make<SubTexture>(texture, region);

    // With a frame x of -5, a region from 0 to 20 becomes -5 to 15 in the texture, of which 0 to
    // 15 exists. The new frame, at -5 and 20 wide, keeps the piece as large as its region.
    const Rect wanted = region.moved(texture->frame()->x, texture->frame()->y);
    const Rect kept = wanted.intersection({0, 0, texture->width(), texture->height()});
    return make<SubTexture>(texture, kept,
                            Rect{wanted.x - kept.x, wanted.y - kept.y, region.width, region.height});
}

double centreShareOf(const ZClip& clip) {
    const Value scripts = clip.mcObj()["scriptObj"];
    const Value share = scripts ? scripts[clip.currFrame].opt("o_info").opt(kCentreShareKey) : Value();
    return givenOr(share.numberOr(kNaN), kDefaultCentreShare);
}

/// Shows or hides the middle of a 3-slice, wrapped at its first use.
const Ref<DisplayObject>& showMiddle(Ref<DisplayObject>& middle, double length) {
    // The wrapper takes the piece's slot in yxArr_, to which middle refers, so later passes find
    // it there.
    if (!middle.as<ResizeUISprite>()) middle = make<ResizeUISprite>(middle);
    middle->setVisible(length > 0);
    return middle;
}

}  // namespace

Ref<UISlices> UISlices::cut(ZClip& clip) {
    const Value lines = clip.mcObj().opt("uiObj9");
    const auto source =
        lines.isPresent() && clip.numChildren() > 0 ? clip.getChildAt(0).as<ZImage>() : nullptr;
    if (!source) return nullptr;

    const auto slices = make<UISlices>();
    guardQuietly([&] {
        slices->addPieces(clip, source->texture(), lines);
        // The source goes only after its texture has been cut into pieces.
        Util::disposeDisplay(source);
    });
    return slices;
}

void UISlices::addPieces(ZClip& clip, const Ref<Texture>& texture, const Value& lines) {
    const std::vector<double> xs = edgesOf(lines["cutX"], texture->frameWidth());
    const std::vector<double> ys = edgesOf(lines["cutY"], texture->frameHeight());
    for (size_t c = 1; c < xs.size(); ++c) {
        auto& column = yxArr_.emplace_back();
        for (size_t r = 1; r < ys.size(); ++r) {
            const Rect region = Rect::fromEdges(xs[c - 1], ys[r - 1], xs[c], ys[r]);
            const auto piece = clip.addNew<ZImage>(pieceOf(texture, region));
            piece->setPosition(region.topLeft());
            // It goes with its clip, which may outlive the scene.
            Util::removeTurnStageDispose(piece);
            column.emplace_back(piece);
        }
    }

    const size_t columns = xs.size() - 1;
    const size_t rows = ys.size() - 1;
    // Two lines on an axis make three pieces there, so two in cutX and none in cutY give a row.
    if (columns == 3 && rows == 3) ro9Type_ = Ro9Type::grid;
    if (columns == 1 && rows == 3) ro9Type_ = Ro9Type::column;
    if (columns == 3 && rows == 1) ro9Type_ = Ro9Type::row;
}

void UISlices::layOut(const ZClip& clip, Point size) {
    auto& at = yxArr_;
    if (ro9Type_ == Ro9Type::grid) {
        layOutGrid(clip, size);
    } else if (ro9Type_ == Ro9Type::column) {
        // At a height of 200, a last piece of 30 goes to y 170, and a middle that starts at 20
        // gets a length of 150.
        at[0][2]->setY(size.y - at[0][2]->height());
        const double length = at[0][2]->y() - at[0][1]->y();
        if (showMiddle(at[0][1], length)->visible()) at[0][1]->setHeight(length);
    } else if (ro9Type_ == Ro9Type::row) {
        at[2][0]->setX(size.x - at[2][0]->width());
        const double length = at[2][0]->x() - at[1][0]->x();
        if (showMiddle(at[1][0], length)->visible()) at[1][0]->setWidth(length);
    }
}

void UISlices::layOutGrid(const ZClip& clip, Point size) {
    const auto& at = yxArr_;
    // Measured once, before the pieces are first resized, since a later measure would follow their
    // changed size.
    if (!smallestMiddle_)
        smallestMiddle_ = Point{at[1][0]->width(), at[0][1]->height()} * centreShareOf(clip);

    const double right = size.x - at[2][0]->width();
    const double bottom = size.y - at[0][2]->height();
    const double middleW = std::max(right - at[1][0]->x(), kLeastMiddle);
    const double middleH = std::max(bottom - at[0][1]->y(), kLeastMiddle);
    for (size_t i = 0; i < 3; ++i) {
        // With a limit of 20 and room for 12, the piece stays 20 wide and its mask shows 12 of it.
        at[1][i]->setWidth(std::max(middleW, smallestMiddle_->x));
        at[i][1]->setHeight(std::max(middleH, smallestMiddle_->y));
        at[2][i]->setX(right);
        at[i][2]->setY(bottom);
    }

    const double clipW = middleW < smallestMiddle_->x ? middleW : kNaN;
    const double clipH = middleH < smallestMiddle_->y ? middleH : kNaN;
    clipPiece(at[1][1], clipW, clipH);
    // The pieces along the sides are clipped on one axis only, and the corners not at all.
    for (const size_t side : {0, 2}) {
        clipPiece(at[side][1], kNaN, clipH);
        clipPiece(at[1][side], clipW, kNaN);
    }
}

void UISlices::clipPiece(const Ref<DisplayObject>& piece, double width, double height) {
    const auto parent = piece->parent();
    if (!parent || (isNaN(width) && isNaN(height))) {
        // The mask leaves its parent but stays in maskCatch_ for the next time it is needed.
        if (const auto known = maskCatch_.find(piece); known != maskCatch_.end())
            known->second->removeFromParent();
        piece->setMask(nullptr);
        return;
    }

    Ref<Quad>& mask = maskCatch_[piece];
    if (!mask) mask = make<Quad>(1, 1);
    mask->setTouchable(false);
    mask->setPosition(piece->position());
    mask->readjustSize(givenOr(width, piece->width()), givenOr(height, piece->height()));
    parent->addChild(mask);
    piece->setMask(mask);
}

void UISlices::disposeMasks() {
    // Goes by the map, since a mask that clipPiece took off has no parent to dispose of it. The
    // map is emptied first, so a second call finds nothing.
    for (const auto& [piece, mask] : std::exchange(maskCatch_, {})) Util::disposeDisplay(mask);
}

}  // namespace quorin
