#include <cmath>
#include <numbers>

#include "flipbook/FlipBookTest.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr double kPi = std::numbers::pi;

using PaperTest = FlipBookTest;

TEST_F(PaperTest, TheCurlFoldsTheSheetAlongTheLineBetweenCornerAndRest) {
    struct Case {
        std::string_view corner;
        Point dragged;
        Point constrained;
        double holderRotation;
        Point maskAt;
        double maskRotation;
    };
    const double diagonal = std::hypot(kW, kH);
    const Case cases[] = {
        {"BR", {0, 200}, {0, 200}, 0, {50, 200}, 0},
        {"BR", {0, 100}, {0, 100}, kPi / 2, {0, 200}, kPi / 4},
        {"BR", {-300, 200}, {-100, 200}, 0, {0, 200}, 0},
        {"BL", {100, 200}, {100, 200}, 2 * kPi, {0, 200}, kPi},
        // Above the top edge a bottom corner is still held within a page width of the binding's bottom end,
        {"BR", {0, -300}, {0, 100}, kPi / 2, {0, 200}, kPi / 4},
        // and below the bottom edge within the diagonal of its top end.
        {"BR", {0, 500}, {0, diagonal}, std::nan(""), {kNaN, kNaN}, std::nan("")},
        // Beyond either side it lies on the held edge.
        {"TR", {250, -40}, {100, 0}, std::nan(""), {kNaN, kNaN}, std::nan("")},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.corner) + " to " + std::to_string(one.dragged.x));
        const auto paper = make<Paper>(face(), face(), kW, kH);
        paper->setCor(one.corner);
        paper->Update(one.dragged);
        EXPECT_NEAR(paper->lp.point().x, one.constrained.x, 1e-9);
        EXPECT_NEAR(paper->lp.point().y, one.constrained.y, 1e-9);
        if (std::isnan(one.holderRotation)) continue;
        EXPECT_NEAR(std::remainder(paper->targetPage->rotation() - one.holderRotation, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(paper->mask_x(), one.maskAt.x, 1e-9);
        EXPECT_NEAR(paper->mask_y(), one.maskAt.y, 1e-9);
        EXPECT_NEAR(std::remainder(paper->mask_rotation() - one.maskRotation, 2 * kPi), 0, 1e-9);
    }
}

TEST_F(PaperTest, EachCornerRestsWithItsFaceHiddenAndTellsWhenItReachesAPage) {
    const auto paper = make<Paper>(face(), face(), kW, kH);
    paper->setCor("TL");
    EXPECT_EQ(paper->currentDir, "left");
    // The quarter turn is one radian here; the mask hides that face at rest.
    EXPECT_NEAR(paper->targetPage->rotation(), 1, 1e-12);
    EXPECT_NEAR(paper->mask_x(), -kW, 1e-12);
    // Nothing of the moving face shows at rest, not even where a face is wider than the page; the curl
    // shows it again.
    EXPECT_FALSE(paper->targetPage->visible());

    paper->setCor("BR");
    EXPECT_FALSE(paper->targetPage->visible());
    paper->Update({-kW, kH});
    EXPECT_TRUE(paper->targetPage->visible());
    EXPECT_EQ(paper->changedPageNum(), 1);
    EXPECT_EQ(paper->changedPageNum(), 0);
    paper->Update({kW - 2, kH});
    EXPECT_EQ(paper->changedPageNum(), -1);
}

TEST_F(PaperTest, TheMaskCutsAwayTheLiftedHalfByItsTextureAlpha) {
    // Front red, back blue, over a green page: with the corner at the binding, the right page shows the
    // back face on its left half and the page beneath on its right half.
    const auto beneath = root->addNew<Quad>(kW, kH, 0x00FF00);
    beneath->setPosition(kBinding);
    const auto paper = root->addNew<Paper>(face(0xFF0000), face(0x0000FF), kW, kH);
    paper->setPosition(kBinding);
    paper->Update({0, kH});
    const auto shot = screenshot();
    EXPECT_THAT(shot, hasPixel(kBinding.x + 20, kBinding.y + 100, 0xFF0000FF));
    EXPECT_THAT(shot, hasPixel(kBinding.x + 80, kBinding.y + 100, 0xFF00FF00));

    // At rest only the front shows, and only on the right page.
    paper->close();
    const auto rest = screenshot();
    EXPECT_THAT(rest, hasPixel(kBinding.x + 80, kBinding.y + 100, 0xFFFF0000));
    EXPECT_THAT(rest, hasPixel(kBinding.x - 20, kBinding.y + 100, 0xFF000000));
}

}  // namespace
}  // namespace quorin::test
