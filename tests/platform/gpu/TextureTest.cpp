/*
 * Follows textures from creation through upload and drawing to disposal and loss of the context.
 * Sizes are given in points and multiplied by the texture's scale to get pixels, while `toPicture`
 * and the memory count deal in pixels. Several steps take effect only at the end of a turn, which
 * `settle` brings about. After a loss a texture recovers its content by itself, unless it has a
 * restore callback; then filling it is up to the owner.
 */
#include "platform/gpu/DrawingTest.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/SubTexture.h"
#include "runtime/Error.h"

namespace quorin::test {
namespace {

using TextureTest = DrawingTest;
using RenderTextureTest = DrawingTest;

TEST_F(TextureTest, IsMadeCountedAndLostWithoutStartingTheGpu) {
    const auto page = Texture::fromPicture(*quarters(16), 2);
    const auto canvas = make<RenderTexture>(10.5, 4, 2);
    canvas->clear(0xFF0000, 1);
    make<SubTexture>(page)->dispose();
    EXPECT_EQ(page->width(), 8);
    // 10.5 by 4 points at scale 2 are 21 by 8 pixels, at 4 bytes each. The disposed subtexture
    // neither counts nor takes the page with it.
    EXPECT_EQ(RootTexture::totalMemory(), (16 * 16 + 21 * 8) * 4u);

    GpuContext::loseAndRestore();
    page->dispose();
    // A second disposal must not subtract the memory again.
    page->dispose();
    EXPECT_EQ(RootTexture::totalMemory(), 21 * 8 * 4u);
    // Has to be asked before `toPicture`, which needs the GPU. The clearing asked for earlier is
    // still carried out then, even after the loss in between.
    EXPECT_FALSE(GpuContext::isRunning());
    EXPECT_THAT(canvas->toPicture(), hasPixel(20, 7, kRed));
}

TEST_F(TextureTest, RefusesWhatItCannotHoldUntilThereIsRoom) {
    for (const double side : {0.0, -3.0, 1e12, std::nan("")})
        EXPECT_THROW(make<RenderTexture>(side, 8), Error);
    EXPECT_THROW(Texture::fromPicture(*quarters(2), 0), Error);

    // One texture of 16 by 16 takes 1024 bytes, so a second does not fit beside it. The refused
    // one must not be counted, or the last would fail as well.
    RootTexture::setMemoryLimit(1500);
    auto first = Texture::fromPicture(*quarters(16));
    EXPECT_THROW(Texture::fromPicture(*quarters(16)), Error);
    first = nullptr;
    settle();
    EXPECT_NO_THROW(Texture::fromPicture(*quarters(16)));
}

TEST_F(TextureTest, ReadsBackWhatWasUploaded) {
    const auto picture = quarters(6);
    // A translucent pixel shows whether the colour survives being multiplied by its alpha and
    // divided again.
    picture->setPixel(1, 0, 0x80204060);
    EXPECT_THAT(Texture::fromPicture(*picture, 1.5)->toPicture(), looksLike(picture));
}

TEST_F(TextureTest, APictureOfAnotherSizeIsCutOffOrFilledUpWithTransparency) {
    const auto texture = make<RootTexture>(6, 5);
    const auto large = quarters(8);
    texture->upload(*large);
    const auto cut = make<Picture>(6, 5);
    cut->copyPixels(*large, cut->rect());
    EXPECT_THAT(texture->toPicture(), looksLike(cut));

    const auto small = make<Picture>(3, 2, 0x80204060);
    // The texture still holds the large picture, so the part that the small one does not cover
    // must be cleared, not left as it was.
    texture->upload(*small);
    const auto filledUp = make<Picture>(6, 5);
    filledUp->copyPixels(*small, small->rect());
    EXPECT_THAT(texture->toPicture(), looksLike(filledUp));
}

TEST_F(TextureTest, ALargePictureGoesUpInBandsAndComesBackAfterALoss) {
    // Gets the GPU running first, so that the upload below meets a live context and not one still
    // to be started.
    Texture::fromColor(1, 1)->toPicture();
    ASSERT_TRUE(GpuContext::isRunning());
    // More rows than one band of the upload holds, and wider than the texture on the right.
    const auto picture = make<Picture>(700, 900, 0xFF336699);
    // Just the last rows differ, so a band that lands at the wrong height shows up.
    picture->fillRect({0, 880, 700, 20}, kGreen);
    const auto texture = make<RootTexture>(640, 900);
    texture->upload(*picture);
    const auto expected = make<Picture>(640, 900);
    expected->copyPixels(*picture, expected->rect());
    EXPECT_THAT(texture->toPicture(), looksLike(expected));

    // Without an owner to fill it again, it keeps the picture as it was at the end of the upload's turn.
    settle();
    // Painting over the caller's picture proves that the texture restores from what it kept
    // itself.
    picture->fillRect(picture->rect(), kRed);
    GpuContext::loseAndRestore();
    EXPECT_THAT(texture->toPicture(), looksLike(expected));
}

TEST_F(TextureTest, SubTexturesNestScaleAndKeepTheirMargins) {
    const auto page = Texture::fromPicture(*quarters(64), 2);
    // Halving the scale doubles the size in points: the lower half of the page, 32 by 16, now
    // measures 64 by 32.
    const auto lowerHalf = make<SubTexture>(page, Rect{0, 16, 32, 16}, std::nullopt, 0.5);
    EXPECT_EQ(lowerHalf->width(), 64);
    // The region is given in the parent's points: 24 is 12 on the page, 4 before the middle, which
    // makes 8 points of blue and then 8 of white. The frame's negative corner adds margins of 10
    // on the left and 20 above.
    const auto trimmed = make<SubTexture>(lowerHalf, Rect{24, 8, 16, 16}, Rect{-10, -20, 40, 50});
    EXPECT_EQ(trimmed->frameHeight(), 50);
    // The root is the page itself, not the subtexture in between.
    EXPECT_EQ(&trimmed->root(), page.get());

    const auto expected = make<Picture>(kSide, kSide);
    expected->fillRect({10, 20, 8, 16}, kBlue);
    expected->fillRect({18, 20, 8, 16}, kWhite);
    EXPECT_THAT(shown(make<Image>(trimmed)), looksLike(expected));
}

TEST_F(TextureTest, AnUploadReachesAllThatShowsItButNotWhatWasDrawnBefore) {
    const auto texture = Texture::fromColor(8, 8, 0xFF0000);
    const auto part = make<SubTexture>(texture);
    int uploads = 0;
    const auto scene = make<Sketch>([&](Painter& painter) {
        painter.drawQuad(part.get(), {0, 0, 8, 8});
        // The picture is 4 wide and 20 high, so it fills the left half of the texture and leaves
        // the right half transparent.
        texture->root().upload(*make<Picture>(4, 20, kGreen), [&] { ++uploads; });
        painter.drawQuad(part.get(), {8, 0, 8, 8});
        // Triangles that are waiting must not lose their texture.
        texture->dispose();
        painter.drawQuad(part.get(), {16, 0, 8, 8});
    });
    // The scene changes its texture while it draws, so it can be drawn just once; `shown` would
    // draw it again. Of the clear pixels, 32 come from the second quad and 64 from the third,
    // whose texture is disposed.
    const auto picture = paint(scene, 24, 8);
    EXPECT_EQ(countPixels(picture, kRed), 64);
    EXPECT_EQ(countPixels(picture, kGreen), 32);
    EXPECT_EQ(countPixels(picture, kClear), 96);

    // The callback waits for the end of the turn, and comes even though the texture has been
    // disposed by then.
    EXPECT_EQ(uploads, 0);
    settle();
    EXPECT_EQ(uploads, 1);
    EXPECT_THROW(texture->root().upload(*quarters(8)), Error);
}

TEST_F(TextureTest, AfterALossOneWithACallbackIsEmptyUntilItsOwnerFillsIt) {
    const auto failing = Texture::fromColor(1, 1);
    const auto owned = Texture::fromPicture(*quarters(8));
    const auto doomed = Texture::fromColor(1, 1);
    std::string calls;
    // An error in one callback must not keep the others from running; it is reported, and
    // `takeError` collects it.
    failing->root().setOnRestore([] { fail("no file"); });
    owned->root().setOnRestore([&] {
        calls += "owned ";
        doomed->dispose();
    });
    doomed->root().setOnRestore([&] { calls += "doomed "; });
    GpuContext::addRestoreListener([&] { calls += "listener"; });
    EXPECT_THAT(owned->toPicture(), looksLike(quarters(8)));

    GpuContext::loseAndRestore();
    // "doomed" is missing because the callback of `owned` disposed that texture before its turn
    // came. Listeners follow after the textures.
    EXPECT_EQ(calls, "owned listener");
    EXPECT_TRUE(takeError("no file"));
    EXPECT_EQ(countPixels(owned->toPicture(), kClear), 64);
    owned->root().upload(*quarters(8));
    EXPECT_THAT(owned->toPicture(), looksLike(quarters(8)));
}

TEST_F(RenderTextureTest, KeepsWhatIsDrawnUntilItIsClearedOrLost) {
    const auto canvas = make<RenderTexture>(32, 32, 2);
    canvas->clear(0x0000FF, 1);
    const auto hidden = group({box({0, 0, 8, 8}, kRed)});
    hidden->setVisible(false);
    hidden->setPosition(4, 4);
    // The parent's position must not matter when `hidden` is drawn into a texture.
    group({hidden})->setPosition(100, 100);
    // Without a matrix the display's own position counts: 4 points are 8 pixels at scale 2. Being
    // invisible does not keep it from being drawn here.
    canvas->draw(hidden);
    // A matrix takes the place of the position, so this copy starts at pixel (40, 0) and not at
    // (48, 8).
    canvas->draw(hidden, Matrix::translation(20, 0), 0.5);
    const auto eraser = box({0, 24, 8, 8}, kBlack);
    eraser->setBlendMode(BlendMode::ERASE);
    canvas->draw(eraser);

    const auto picture = canvas->toPicture();
    savePng(picture, "render-texture");
    EXPECT_THAT(picture, hasPixel(8, 8, kRed));
    EXPECT_EQ(countPixels(picture, kRed), 16 * 16);
    EXPECT_THAT(picture, hasPixel(40, 0, 0xFF80007F));
    EXPECT_THAT(picture, hasPixel(0, 63, kClear));
    EXPECT_THAT(paint(make<Image>(canvas), 32, 32), hasPixel(5, 5, kRed));

    // The callback draws the box but does not repeat the blue clearing, so everything else is
    // transparent after the loss.
    canvas->setOnRestore([&] { canvas->draw(hidden); });
    GpuContext::loseAndRestore();
    EXPECT_EQ(countPixels(canvas->toPicture(), kRed), 16 * 16);
    EXPECT_EQ(countPixels(canvas->toPicture(), kClear), 64 * 64 - 16 * 16);
    canvas->clear();
    EXPECT_EQ(countPixels(canvas->toPicture(), kClear), 64 * 64);
    canvas->dispose();
    // Drawing into a disposed texture has to pass without an error.
    canvas->draw(hidden);
}

TEST_F(RenderTextureTest, CanBeDrawnIntoItself) {
    const auto canvas = make<RenderTexture>(16, 4);
    canvas->draw(box({0, 0, 4, 4}, kRed));
    // The source has to be the canvas as it was before this call. Reading pixels while they are
    // being written could carry the red on past x = 8.
    canvas->draw(make<Image>(canvas), Matrix::translation(4, 0));
    EXPECT_EQ(countPixels(canvas->toPicture(), kRed), 32);
}

TEST_F(RenderTextureTest, CanBeDrawnIntoInTheMiddleOfAMaskedDisplay) {
    const auto canvas = make<RenderTexture>(kSide, kSide);
    const auto scene = make<Sketch>([&](Painter& painter) {
        // Neither the mask nor the alpha around it may reach the canvas, which turns green all
        // over. Both must be back in force for the quad that follows, which leaves 10 * 10 pixels
        // at half alpha.
        canvas->draw(box({0, 0, 64, 64}, kGreen));
        painter.drawQuad(canvas.get(), {0, 0, 64, 64});
    });
    scene->setMask(box({0, 0, 10, 10}, kBlack));
    scene->setAlpha(0.5);
    EXPECT_EQ(countPixels(paint(scene, kSide, kSide), 0x8000FF00), 100);
    EXPECT_EQ(countPixels(canvas->toPicture(), kGreen), kSide * kSide);
}

}  // namespace
}  // namespace quorin::test
