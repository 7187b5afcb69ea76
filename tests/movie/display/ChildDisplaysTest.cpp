/*
 * Checks the displays that stand beside plain clips: pictures, tiled images, name indexes, icons,
 * wipes, a blend mode, ripples, render textures and displacement filters. Textures and clips come
 * from the library of the base fixture, where special entries are registered before the display is
 * made. Results are read as sizes, as disposal states or as painted pixels. Several of these
 * displays must also end when the scene turns or the graphics context is lost.
 */
#include "../clip/ClipTest.h"
#include "game/ui/IcoZClip.h"
#include "movie/ZBlendMode.h"
#include "movie/display/LargeImage.h"
#include "movie/display/SoundWave.h"
#include "movie/display/VirtualDisplay.h"
#include "movie/display/ZDisplacementMapFilter.h"
#include "movie/display/ZImage.h"
#include "movie/display/ZQuadSectionClip.h"
#include "movie/display/ZRenderTexture.h"
#include "movie/display/ZShap.h"
#include "movie/display/ZSprite3D.h"
#include "platform/gpu/GpuContext.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class ChildDisplays : public ClipTest {
public:
    Ref<ZImage> image(Key name) { return make<ZImage>(Util::getTextureByName(library, name)); }
};

TEST_F(ChildDisplays, AnImageRemembersItsFirstLinkAndSkipsARepeatedMatrix) {
    const auto img = image("a");
    img->setDisplayLibName(Text("a"));
    img->setDisplayLinkName("b", library);
    img->setDisplayLinkName("c", library);
    EXPECT_EQ(img->displaySrcLibName(), "a");
    EXPECT_EQ(img->displayLibName(), "c");
    EXPECT_EQ(img->width(), 30);

    // A matrix equal to the last one given is skipped, so x stays at the 50 set in between;
    // applying it again would bring back 5.
    img->setTransformationMatrix(Matrix::translation(5, 0));
    img->setX(50);
    img->setTransformationMatrix(Matrix::translation(5, 0));
    EXPECT_EQ(img->x(), 50);
}

TEST_F(ChildDisplays, ImagesAreDisposedNewestFirstAndOnlyOnce) {
    for (const char* name : {"a", "b", "c"}) {
        const auto img = image(name);
        img->addEventListener(ZClip::EVENT_MC_DISPOSE, [this, img, name] {
            heard.emplace_back(name);
            img->dispose();
        });
    }
    // Index 1 is "b" counted from either end of the three, so it goes first; the rest follow
    // newest first, "c" before "a". Each listener disposes its image again, which must not fire
    // the event twice.
    ZImage::memoryDebugCatch()[1]->dispose();
    ZImage::disposeAll();
    EXPECT_THAT(heard, ElementsAre("b", "c", "a"));
    EXPECT_TRUE(ZImage::memoryDebugCatch().empty());
    EXPECT_EQ(Util::turnStageObjLen(), 0);
}

TEST_F(ChildDisplays, AllEndWithTheScene) {
    const Ref<Object> made[] = {image("a"), make<LargeImage>(library, "a"), make<ZShap>(), make<ZSprite3D>(),
                                make<ZRenderTexture>(4, 4)};
    Util::turnStage();
    for (const auto& object : made) EXPECT_TRUE(object->isDisposed()) << object->className();
}

TEST_F(ChildDisplays, ALargeImageLaysOutItsPiecesAndBlendsUnlessOpaque) {
    library.set("scale", 2)
        .set("clipping",
             json::parse(R"({"sky": [{"name": "a", "x": 0, "y": 0}, {"name": "b", "x": 200, "y": 100}]})"))
        .set("jpgGroup", Value::record({{"sky", true}}));
    const auto sky = make<LargeImage>(library, "sky");
    // Positions are divided by the library's scale of 2 and "b" measures 20 by 20, so the extent
    // is 200 / 2 + 20 = 120 by 100 / 2 + 20 = 70.
    EXPECT_EQ(sky->bounds(), (Rect{0, 0, 120, 70}));
    EXPECT_EQ(sky->blendMode(), BlendMode::NONE);
    EXPECT_EQ(make<LargeImage>(library, "sky", false)->blendMode(), BlendMode::AUTO);

    const auto tile = sky->getChildAt(0);
    sky->setObject(library, "sky");
    EXPECT_EQ(sky->getChildAt(0), tile);
    sky->setObject(library, "c");
    EXPECT_TRUE(tile->isDisposed());
    EXPECT_EQ(sky->blendMode(), BlendMode::AUTO);
    sky->setObject(library, "nothing");
    EXPECT_EQ(sky->numChildren(), 0);
}

TEST_F(ChildDisplays, AVirtualDisplayOnlyIndexes) {
    const auto index = make<VirtualDisplay>();
    const auto first = root->addNew<Sprite>();
    const auto second = root->addNew<Sprite>();
    first->name = second->name = "left";
    index->addChild(first);
    index->addChild(second);
    // The later child takes over a name that is already indexed. The index does not own its
    // children: their parent stays root, and disposing the index spares them.
    EXPECT_EQ(index->getChildByName("left"), second);
    EXPECT_EQ(second->parent(), root);
    index->dispose();
    EXPECT_FALSE(second->isDisposed());
}

TEST_F(ChildDisplays, AnIconCoversItsFirstAreaButReportsItsPicturesSize) {
    const Value areas =
        json::parse(R"([{"x": -20, "y": -30, "w": 60, "h": 70}, {"x": 0, "y": 0, "w": 500, "h": 5}])");
    library.clip("talk", ClipRecord().layer({keyframe("a")}).at("areaObject", 0, areas))
        .clip("bare", ClipRecord().layer({keyframe("a")}));
    const auto icon = make<IcoZClip>(library, "talk");
    // Only the first area counts; the second would stretch the box to x = 500.
    EXPECT_EQ(icon->bounds(), (Rect{-20, -30, 60, 70}));
    EXPECT_EQ(icon->srcHeight, 10);
    EXPECT_EQ(make<IcoZClip>(library, "bare")->numChildren(), 1);
}

TEST_F(ChildDisplays, AWipeTakesADisplaysPlaceAndSweepsAllOfIt) {
    const auto holder = make<Sprite>();
    const auto picture = image("b");
    holder->addChild(picture);
    holder->addNew<Sprite>();
    picture->name = "冷却圆形遮罩";
    picture->op = Value::record();
    picture->setPosition(10, 10);
    picture->setScale(0.5);

    const auto wipe = make<ZQuadSectionClip>(picture);
    EXPECT_EQ(holder->getChildAt(0), wipe);
    EXPECT_EQ(wipe->name, picture->name);
    EXPECT_TRUE(wipe->op.same(picture->op));
    EXPECT_EQ(wipe->texture(), picture->texture());
    // The 20 by 20 picture at scale 0.5 fills 10 to 20 on both axes, thus 100 pixels. At ratio 0.5
    // the pixel right of the centre at x = 15 remains and the one left of it is gone.
    EXPECT_EQ(countPixels(paint(holder, 30, 30), 0xFF00FF00), 100);
    wipe->setMember("ratio", 0.5);
    const auto half = paint(holder, 30, 30);
    EXPECT_THAT(half, hasPixel(18, 15, 0xFF00FF00));
    EXPECT_THAT(half, hasPixel(12, 15, 0));

    const auto clip = clipOf(ClipRecord().layer({keyframe("a")}));
    const auto around = make<ZQuadSectionClip>(clip);
    around->setTexture(picture->texture());
    EXPECT_EQ(around->mc(), clip);
    EXPECT_FALSE(around->texture());
}

TEST_F(ChildDisplays, TheLightModeBrightensWhatIsBelow) {
    ZBlendMode::registerAll();
    const auto light = make<Quad>(4, 4, 0x808080);
    light->setBlendMode(BlendMode::named(ZBlendMode::Z_LIGHT));
    // What lies below is multiplied by one plus the light. A light of 0x80 is about a half, so
    // 0x80 becomes 0xC0, 0x40 becomes 0x60 and 0 stays 0.
    EXPECT_THAT(paint(light, 4, 4, 0xFF804000), hasPixel(1, 1, 0xFFC06000));
}

TEST_F(ChildDisplays, ARippleSpreadsFadingCopiesAboutItsPointAndFadesOnce) {
    const auto world = make<Sprite>();
    world->addNew<Quad>(200, 100, 0x000000);
    world->addNew<Quad>(60, 60, 0xFFFFFF)->setPosition(70, 20);
    world->setPosition(300, 300);

    const auto wave = root->addNew<SoundWave>(world, 100, 50);
    EXPECT_EQ(wave->bounds(), (Rect{0, 0, 200, 100}));
    // The square's edge lies 25 from the point in the first copy, and 33 in the last.
    const auto picture = paint(wave, 200, 100);
    savePng(picture, "ripple");
    const auto brightness = [&](int x) { return picture->pixel(x, 50) & 0xFF; };
    // Distances count from the point at x = 100: 23 away lies inside even the smallest copy, 28
    // and 31 are reached by fewer and fewer copies, and 35 is outside them all.
    EXPECT_EQ(brightness(123), 255u);
    EXPECT_GT(brightness(128), brightness(131));
    EXPECT_GT(brightness(131), 0u);
    EXPECT_EQ(brightness(135), 0u);

    wave->out();
    advance(300);
    // A second out() during the fade must not start it over: the alpha has to be nearly gone 300
    // ms after the first call.
    wave->out();
    EXPECT_LT(wave->alpha(), 0.1);
    advance(250);
    EXPECT_TRUE(wave->isDisposed());
    EXPECT_FALSE(wave->parent());
}

TEST_F(ChildDisplays, ALostContextEndsRenderTexturesAndRebuildsTheSharedWaterMap) {
    const auto layer = make<Quad>(20, 10);
    const Value twoWaves = json::parse(R"({"op": {"wn": 2}})");
    const auto map = make<ZDisplacementMapFilter>(layer, twoWaves)->map();
    // Filters with equal options share one map, whatever the two sizes; a different record gets
    // another.
    EXPECT_EQ(make<ZDisplacementMapFilter>(layer, twoWaves, 40, 15)->map(), map);
    EXPECT_NE(make<ZDisplacementMapFilter>(layer, Value::record())->map(), map);

    // Taken before the loss, to compare with the rebuilt map. The render texture is not restored
    // but disposed.
    const auto before = map->toPicture();
    const auto snapshot = make<ZRenderTexture>(8, 8);
    snapshot->draw(layer);
    GpuContext::loseAndRestore();
    EXPECT_TRUE(snapshot->isDispose());
    EXPECT_THAT(map->toPicture(), looksLike(before));
    ZDisplacementMapFilter::disposeAll();
    EXPECT_TRUE(map->isDisposed());
}

}  // namespace
}  // namespace quorin::test
