/*
 * Checks pixel storage, copying, drawing, file formats, QR codes and filters on small pictures
 * whose results can be counted by hand. Most tests start from flag(), which has solid,
 * half-transparent and empty areas, so a mistake with alpha shows up. Colours passed to and read
 * from a Picture are straight, while row() exposes the premultiplied values it stores. The file
 * tests send bytes through the encoders and decoders and also feed them cut and altered input.
 */
#include "platform/picture/Picture.h"

#include <gtest/gtest.h>

#include "platform/picture/PictureFile.h"
#include "platform/picture/QrCode.h"
#include "platform/picture/RasterFilter.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

/// Red on the left, half-transparent blue on the right, and an empty bottom row.
Ref<Picture> flag() {
    const auto picture = make<Picture>(32, 17);
    picture->fillRect({0, 0, 16, 16}, kRed);
    picture->fillRect({16, 0, 16, 16}, 0x800000FF);
    return picture;
}

TEST(Picture, StoresPremultipliedAndReadsStraight) {
    const auto picture = flag();
    // Blue 0xFF times alpha 0x80 is stored as 0x80; pixel() divides it back to 0xFF.
    EXPECT_EQ(picture->row(0)[20], 0x80000080);
    EXPECT_EQ(picture->pixel(20, 0), 0x800000FF);
    // Reading outside the picture gives 0 and does not throw.
    EXPECT_EQ(picture->pixel(-1, 0), 0);
    EXPECT_EQ(picture->pixel(32, 0), 0);
}

TEST(Picture, RefusesSizesThatAreEmptyOrHuge) {
    // A side of 16385 is too long by itself, while 16384 by 16384 has too many pixels in total.
    // 65536 by 65536 is 2^32 pixels, a product that wraps to 0 in 32 bits and would slip past a
    // check made there.
    for (const auto& [width, height] :
         {std::pair{0, 5}, {5, -1}, {16385, 1}, {16384, 16384}, {65536, 65536}}) {
        EXPECT_THROW(make<Picture>(width, height), Error) << width << " by " << height;
    }
}

TEST(Picture, CropsToItsContent) {
    const auto picture = make<Picture>(10, 10);
    // An empty picture has empty content bounds, and a picture of that size cannot be made.
    EXPECT_THROW(picture->cropped(picture->contentBounds()), Error);
    picture->setPixel(5, 7, kRed);
    // Black with an alpha of 1 still counts as content. The bounds then span x 5 to 8 and y 2 to
    // 7, which is 4 by 6, and the red pixel moves to (0, 5).
    picture->setPixel(8, 2, 0x01000000);
    EXPECT_EQ(picture->contentBounds(), (Rect{5, 2, 4, 6}));
    EXPECT_THAT(picture->cropped(picture->contentBounds()), hasPixel(0, 5, kRed));
}

TEST(Picture, CopyingReplacesAndStaysInsideBothPictures) {
    const auto picture = make<Picture>(8, 8, 0xFF00FF00);
    // The source is cut to 18 by 3 pixels at the flag's edges. Its column 14 would land at x = -1
    // and is dropped, so red column 15 lands at 0 and blue column 16 at 1.
    picture->copyPixels(*flag(), {14, 14, 100, 100}, {-1, 5});
    EXPECT_THAT(picture, hasPixel(0, 5, kRed));
    EXPECT_THAT(picture, hasPixel(1, 6, 0x800000FF));
    // The flag's empty bottom row erases the green here, since copying replaces instead of
    // blending. Three rows of 8 are overwritten, which leaves 64 - 24 = 40 green pixels.
    EXPECT_THAT(picture, hasPixel(7, 7, 0));
    EXPECT_EQ(countPixels(picture, 0xFF00FF00), 40);

    const auto before = picture->clone();
    // Coordinates that are huge, infinite or not numbers must be dealt with before they become
    // integers; here nothing at all may change.
    picture->copyPixels(*flag(), {-1e300, kNaN, 1e300, kInfinity}, {1e300, -1e300});
    picture->draw(*flag(), Matrix::scaling(0, kNaN));
    EXPECT_THAT(picture, looksLike(before));

    // Source and target overlap, so the rows must move as if the source had been read first.
    // Copying from the top down would smear green row 0 over the whole picture and lose the red at
    // (0, 6).
    picture->copyPixels(*picture, picture->rect(), {0, 1});
    EXPECT_THAT(picture, hasPixel(0, 6, kRed));
    EXPECT_THAT(picture, hasPixel(0, 5, 0xFF00FF00));
}

TEST(Picture, DrawingBlendsAndScalingKeepsTheEdgesSolid) {
    const auto picture = make<Picture>(40, 40, 0xFFFFFFFF);
    // The quarter turn sends (x, y) to (20 - y, x), so the flag's 16 filled rows cover x 4 to 20
    // and its length runs downwards.
    picture->draw(*flag(), Matrix::rotation(kPi / 2).translated(20, 0));
    EXPECT_THAT(picture, hasPixel(10, 8, kRed));
    // Alpha 0x80 lets 127 of the white through, hence 0x7F in red and green.
    EXPECT_THAT(picture, hasPixel(10, 24, 0xFF7F7FFF));
    EXPECT_THAT(picture, hasPixel(30, 8, 0xFFFFFFFF));

    // All 70 pixels are fully red, so the border does not fade into the emptiness around the
    // source.
    EXPECT_EQ(countPixels(make<Picture>(3, 3, kRed)->resized(10, 7), kRed), 70);
    // Shrinking averages all the pixels rather than picking some.
    const auto stripes = make<Picture>(64, 8, 0xFF000000);
    for (int x = 0; x < 64; x += 4) stripes->fillRect({double(x), 0, 1, 8}, 0xFFFFFFFF);
    // One column in four is white, so the average is 255 / 4, about 0x40. Picking single pixels
    // would give pure black or white.
    EXPECT_THAT(stripes->resized(8, 1), hasPixel(4, 0, 0xFF404040, 6));
}

TEST(Picture, RecoloursStraightColoursAndLeavesEmptyPixelsEmpty) {
    const auto picture = flag();
    picture->offsetColors(-55, 100, 100);
    EXPECT_THAT(picture, hasPixel(0, 0, 0xFFC86464));
    // The sums are clamped: red 0 - 55 stays 0 and blue 255 + 100 stays 255, while alpha is
    // untouched.
    EXPECT_THAT(picture, hasPixel(20, 0, 0x800064FF));
    // An empty pixel must stay 0 in storage, as a premultiplied colour can't exceed its alpha.
    EXPECT_EQ(picture->row(16)[0], 0);
}

TEST(Picture, IsHarmlessOnceDisposed) {
    const auto picture = flag();
    const auto other = flag();
    // The object outlives its pixels. Using it as target or source then does nothing; only
    // encoding it throws.
    picture->dispose();
    picture->draw(*other);
    other->draw(*picture);
    other->copyPixels(*picture, other->rect());
    make<RasterGlow>()->apply(*picture);
    EXPECT_EQ(picture->pixel(0, 0), 0);
    EXPECT_THAT(other, looksLike(flag()));
    EXPECT_THROW(encodePng(*picture), Error);
}

TEST(PictureFile, PngKeepsEveryPixelAndJpegNearlySo) {
    EXPECT_THAT(decodePicture(encodePng(*flag())), looksLike(flag()));
    const auto photo = decodePicture(encodeJpeg(*flag(), 95));
    EXPECT_EQ(photo->rect(), flag()->rect());
    EXPECT_THAT(photo, hasPixel(6, 6, kRed, 6));
    // JPEG has no alpha, so the half-transparent blue comes back as if drawn over black.
    EXPECT_THAT(photo, hasPixel(26, 6, 0xFF000080, 6));
}

TEST(PictureFile, CutAndDamagedFilesThrowOrDecodeButNeverCrash) {
    EXPECT_THAT([] { decodePicture("GIF89a"); }, ThrowsMessage<Error>(HasSubstr("not a PNG or JPEG")));
    for (const std::string& file : {encodePng(*flag()), encodeJpeg(*flag())}) {
        // The last bytes only mark the end.
        for (size_t size = 0; size + 24 < file.size(); ++size) {
            // Adding 24 to the size, rather than subtracting it from the file's, keeps the
            // unsigned loop condition from wrapping.
            EXPECT_THROW(decodePicture(file.substr(0, size)), Error) << "cut at " << size;
        }
        for (size_t i = 0; i < file.size(); ++i) {
            std::string damaged = file;
            // Alters one byte at a time. Either a picture or an Error will do; another exception
            // or a crash fails the test.
            damaged[i] ^= 0x5A;
            try {
                decodePicture(damaged);
            } catch (const Error&) {
            }
        }
    }
}

TEST(PictureFile, AHeaderThatPromisesTooMuchIsRefusedBeforeDecoding) {
    std::string file = encodeJpeg(*flag());
    // After the two marker bytes of the frame header come two of length and one of precision, so
    // height and width start at offset 5. 0x1F40 is 8000.
    file.replace(file.find("\xFF\xC0") + 5, 4, "\x1F\x40\x1F\x40");
    EXPECT_THAT([&] { decodePicture(file); },
                ThrowsMessage<Error>(HasSubstr("too short for its 8000 by 8000")));
}

TEST(PictureFile, TellsThePixelsFromTheHeaderAlone) {
    // A flat picture is a short file of many pixels.
    const auto flat = make<Picture>(900, 700);
    flat->fillRect({0, 0, 900, 700}, kRed);
    const std::string png = encodePng(*flat);
    // Guards the premise: the file has to be far smaller than its 630,000 pixels.
    ASSERT_LT(png.size(), 20'000u);
    const std::string jpeg = encodeJpeg(*flag());
    // The first 33 bytes of a PNG are its signature and whole header chunk. Cut at 20, the height
    // is missing, and the answer is 0 rather than an error.
    const struct {
        std::string file;
        size_t pixels;
    } cases[] = {
        {png, 900 * 700},
        {png.substr(0, 33), 900 * 700},
        {jpeg, 32 * 17},
        {png.substr(0, 20), 0},
        {jpeg.substr(0, 10), 0},
        {"GIF89a", 0},
        {"", 0},
    };
    for (const auto& [file, pixels] : cases) EXPECT_EQ(promisedPixels(file), pixels) << file.size();
}

TEST(QrCode, ReadsBackWhatItWrote) {
    const std::string text = "192.168.1.7:7777 灰谷";
    const auto code = encodeQrCode(text, 400);
    EXPECT_EQ(code->rect(), (Rect{0, 0, 400, 400}));
    // Every pixel is pure black or pure white, so scaling the code to 400 leaves no grey edges.
    EXPECT_EQ(countPixels(code, 0xFF000000) + countPixels(code, 0xFFFFFFFF), 400 * 400);

    const auto scene = make<Picture>(500, 400, 0xFFD0D0D0);
    // The reader has to find the code shrunk to 280 pixels, turned by 0.2 radians and off centre
    // on grey.
    scene->draw(*code, Matrix::scaling(0.7, 0.7).rotated(0.2).translated(130, 20));
    EXPECT_EQ(decodeQrCode(*scene), text);
    EXPECT_EQ(decodeQrCode(*flag()), std::nullopt);
    // 4000 bytes are more than the largest QR code holds.
    EXPECT_THROW(encodeQrCode(std::string(4000, 'x'), 400), Error);
}

/// A blue square from 10 to 30 after the filter of that kind with those settings.
Ref<Picture> filtered(std::string_view kind, const Value& settings) {
    // The kind has to be a known one: create returns null for others, and the filter is used at
    // once. Members that the settings don't name keep their defaults.
    const auto filter = RasterFilter::create(kind);
    for (const auto& [name, value] : settings.entries()) filter->setMember(name, value);
    const auto picture = make<Picture>(40, 40);
    picture->fillRect({10, 10, 20, 20}, kBlue);
    filter->apply(*picture);
    return picture;
}

TEST(RasterFilter, EachKindPutsItsColourWhereItBelongs) {
    const auto outline =
        filtered("some.package::GlowFilter", Value::record({{"blurX", 5}, {"strength", 10}}));
    // A blurX of 5 reaches 2 pixels out on each side, so x runs from 8 to 32. The default blurY
    // reaches 3, so y runs from 7 to 33.
    EXPECT_EQ(outline->contentBounds(), (Rect{8, 7, 24, 26}));
    EXPECT_THAT(outline, hasPixel(8, 20, kRed));
    EXPECT_THAT(outline, hasPixel(10, 20, kBlue));

    const auto inner = filtered("GlowFilter", Value::record({{"inner", true}, {"strength", 10}}));
    // An inner glow colours the rim of the square and adds nothing outside it.
    EXPECT_EQ(inner->contentBounds(), (Rect{10, 10, 20, 20}));
    EXPECT_THAT(inner, hasPixel(10, 20, kRed));
    EXPECT_THAT(inner, hasPixel(20, 20, kBlue));

    EXPECT_THAT(filtered("GlowFilter", Value::record({{"knockout", true}})), hasPixel(20, 20, 0));

    const auto shadow =
        filtered("DropShadowFilter", Value::record({{"angle", 90}, {"distance", 6}, {"alpha", 0.5}}));
    // Angle 90 points down the picture, so the shadow covers y 16 to 36 and shows below the
    // square, at half alpha.
    EXPECT_THAT(shadow, hasPixel(20, 32, 0x80000000));
    EXPECT_THAT(shadow, hasPixel(20, 9, 0));

    // The 5 pixels around x = 9 include two blue ones, at 10 and 11, and 2/5 of 255 is 0x66.
    EXPECT_THAT(filtered("BlurFilter", Value::record({{"blurX", 5}})), hasPixel(9, 20, 0x660000FF));
    EXPECT_EQ(RasterFilter::create("BevelFilter"), nullptr);
}

}  // namespace
}  // namespace quorin::test
