/*
 * Checks how a clip turns the layers of its current frame into displays: what a layer shows and
 * keeps, how tweens, masks and overrides act on it, and what the frame tells its listeners. A test
 * describes a record, builds a clip from it and jumps between frames, then reads the children,
 * which lie in the order of the layers from the bottom up. Displays are reused from frame to
 * frame, so a number of checks compare object identity or look for traces of an earlier frame.
 * Events are gathered in a shared list whose order matters.
 */
#include "ClipTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/text/ZTextField.h"
#include "movie/display/IQuadSection.h"
#include "movie/display/LargeImage.h"
#include "movie/display/ZImage.h"
#include "movie/display/ZShap.h"
#include "movie/display/ZSprite3D.h"
#include "movie/particle/ZEmitterSystem.h"
#include "movie/sound/PlaySound.h"
#include "movie/sound/PlayingSound.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/picture/Picture.h"
#include "support/Pixels.h"
#include "support/Tones.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class ClipLayers : public ClipTest {
public:
    /// The link names of the children, from the bottom up.
    static std::string links(const Ref<ZClip>& clip) {
        std::string names;
        // A child that is no IDisplay, such as a wipe, becomes a question mark, so that it still
        // takes its place in the string.
        for (const auto& child : clip->children())
            names += IDisplay::of(child) ? IDisplay::of(child)->displayLibName().view() : "?";
        return names;
    }
    static Value named(std::string_view libName, std::string_view mcName) {
        return keyframe(libName, 1, {{"mcName", mcName}});
    }
};

TEST_F(ClipLayers, DisplaysKeepTheirDepthAndAreReused) {
    library.clip("N", ClipRecord().layer({keyframe("c")})).clip("M", ClipRecord().layer({keyframe("c")}));
    // The last keyframe of a layer holds to the end of the record, so c lies on top in all five
    // frames.
    const auto clip =
        clipOf(ClipRecord(5)
                   .layer({keyframe(""), keyframe("a", 4)})
                   .layer({keyframe("b"), keyframe("N"), keyframe("c"), keyframe("N"), keyframe("M")})
                   .layer({keyframe("c")}));
    std::vector<std::string> shown;
    std::vector<Ref<DisplayObject>> middle;
    for (int frame = 0; frame < 5; ++frame) {
        clip->gotoStop(frame);
        shown.push_back(links(clip));
        // The child below the topmost is that of the second layer: b, N, c, N and M in turn.
        middle.push_back(clip->getChildAt(clip->numChildren() - 2));
    }
    EXPECT_THAT(shown, ElementsAre("bc", "aNc", "acc", "aNc", "aMc"));
    // One image serves b and then c, and has to take on c's width. The clip N is set aside while c
    // shows and comes back in frame 3; when another clip, M, takes the layer, N is disposed.
    EXPECT_EQ(middle[0], middle[2]);
    EXPECT_EQ(middle[2]->width(), 30);
    EXPECT_EQ(middle[1], middle[3]);
    EXPECT_TRUE(middle[1]->isDisposed());

    clip->setMovieObject(library, "N");
    EXPECT_EQ(links(clip), "c") << "the layers that the new record lacks are gone";
}

TEST_F(ClipLayers, ATweenKeepsItsPivotAndDropsItsKeyframesStyle) {
    // The steps of a tween are subtracted: an mx of -5 gives x 10 + 5 * 3 = 25 in frame 3, and a
    // mal of 0.25 leaves an alpha of 0.25. The pivot is cx negated.
    const Value first = keyframe(
        "a", 4, {{"x", 10}, {"mx", -5}, {"mal", 0.25}, {"cx", -4}, {"mcName", "head"}, {"blendMode", "add"}});
    const auto clip = clipOf(ClipRecord(5).layer({first, keyframe("a")}));
    const auto img = clip->getChildByName("head");
    EXPECT_EQ(img->blendMode(), BlendMode::ADD);

    // Going from 3 back to 2 shows that the values are worked out from the keyframe and not added
    // up on the way. The name and the blend mode hold in the keyframe's first frame and are
    // dropped after it.
    for (const int frame : {3, 2}) {
        clip->gotoStop(frame);
        EXPECT_EQ(img->x(), 10 + 5 * frame);
        EXPECT_EQ(img->alpha(), 1 - 0.25 * frame);
        EXPECT_EQ(img->pivotX(), 4);
        EXPECT_EQ(img->name, "");
        EXPECT_EQ(img->blendMode(), BlendMode::AUTO);
    }
    // The next keyframe goes on with the same image, so nothing of the tween may be left in its
    // matrix.
    clip->gotoStop(4);
    EXPECT_EQ(img->transformationMatrix(), Matrix());
}

TEST_F(ClipLayers, PicturesComeFromSkinsThenTheLibraryThenTheSource) {
    const Value source = ClipLibrary().picture("a", 1, 1).picture("s", 2, 2);
    const Value weapon = ClipLibrary().picture("w", 3, 3).clip(
        "root", ClipRecord(2).layer({keyframe("", 2)}).layer({keyframe(""), keyframe("w")}));
    ZAssetManager::unMcObject(weapon["mcObjs"]["root"]);
    const auto clip = clipOf(ClipRecord(2).layer({keyframe("a", 2, {{"mx", -1}})}).layer({keyframe("s", 2)}),
                             {.srcLibObj = source});
    const auto widths = [&] {
        return std::vector{clip->getChildAt(0)->width(), clip->getChildAt(1)->width()};
    };
    // Both the library and the source have an a, and the library's, 10 wide, wins over the
    // source's, 1 wide. The s is found in the source.
    EXPECT_THAT(widths(), ElementsAre(10, 2));

    // The weapon's record is laid over the clip layer by layer: its empty first layer leaves the a
    // in place, and its second puts w, 3 wide, where s was. Of the two skins that have an a, the
    // later wins, 5 wide.
    clip->mergeV = {weapon};
    clip->mergeLibV = {ClipLibrary().picture("a", 4, 4), ClipLibrary().picture("a", 5, 5), weapon};
    clip->gotoStop(1);
    EXPECT_THAT(widths(), ElementsAre(5, 3));
}

TEST_F(ClipLayers, TheSameClipOfAnotherLibraryGoesOnWithItsOwnPictures) {
    const auto walk = [] { return ClipRecord(3).layer({keyframe("a", 3, {{"mx", -1}})}); };
    const auto clip = clipOf(walk());
    clip->setSameMovieObject(ClipLibrary().picture("a", 7, 7).clip("root", walk()));
    // The x of 1 is one step of the mx of -1, so the clip has gone on to frame 1 instead of
    // starting over, now with the 7 by 7 picture of the new library.
    EXPECT_EQ(clip->getChildAt(0)->bounds(), (Rect{1, 0, 7, 7}));
}

TEST_F(ClipLayers, EachKindOfItemGetsItsKindOfDisplay) {
    library.set("clipping",
                Value::record({{"big", Value::list({Value::record({{"name", "a"}, {"x", 0}, {"y", 0}})})}}));
    const Value text =
        Value::record({{"val", "hi"}, {"tf", Value::record({{"size", 20}})}, {"w", 80}, {"h", 30}});
    const auto clip =
        clipOf(ClipRecord(6).layer({keyframe("big"), keyframe("", 1, {{"igd", Value::list()}}),
                                    keyframe("", 1, {{"text", text}, {"x", 3}, {"y", 4}, {"isTf", true}}),
                                    keyframe("a", 1, {{"rotationY", 1}}), keyframe("a"), keyframe("")}));
    listen(clip, {ZClip::EVENT_MC_FONT});
    // Gives null unless the frame shows exactly one display, so the checks below also fail if the
    // display of the frame before is left over.
    const auto only = [&](int frame) {
        clip->gotoStop(frame);
        return clip->numChildren() == 1 ? clip->getChildAt(0) : nullptr;
    };
    EXPECT_TRUE(only(0).as<LargeImage>());
    EXPECT_TRUE(only(1).as<ZShap>());
    EXPECT_EQ(only(2).as<ZTextField>()->y(), 4);
    EXPECT_THAT(heard, ElementsAre("mcFont"));
    EXPECT_EQ(only(3).as<ZSprite3D>()->rotationY, 1);
    EXPECT_TRUE(only(4).as<ZImage>());
    // Going from a 3D sprite straight to an empty frame must leave nothing of it behind.
    only(3);
    only(5);
    EXPECT_EQ(clip->numChildren(), 0);
}

TEST_F(ClipLayers, AnEmitterGoesOnFromLayerToLayer) {
    const Value sparks = keyframe("a", 1, {{"mcName", "粒子_火"}, {"x", 7}});
    // The second layer gets a copy, so the two layers do not share one keyframe object.
    const auto clip =
        clipOf(ClipRecord(2).layer({sparks, keyframe("")}).layer({keyframe(""), sparks.shallowCopy()}));
    const auto emitter = clip->childAs<ZEmitterSystem>("粒子_火");
    EXPECT_EQ(emitter->x(), 7);
    // The emitter leaves the first layer and turns up in the second under the same name. It has to
    // be the same object, so that its particles are not cut off, and it takes the depth of its new
    // layer.
    clip->gotoStop(1);
    EXPECT_THAT(clip->children(), ElementsAre(emitter));
    EXPECT_EQ(emitter->img_depth(), 1);
}

TEST_F(ClipLayers, BadItemsAreLoggedAndTheOtherLayersShow) {
    const auto clip =
        clipOf(ClipRecord().layer({keyframe("nothing")}).layer({keyframe("root")}).layer({keyframe("a")}));
    // Each bad layer logs its own error and does not stop the layers above it. The clip that
    // contains itself still leaves a display with the link name root, hence roota.
    EXPECT_TRUE(takeError("从文件：“test”中没有找到图片或剪辑:nothing"));
    EXPECT_TRUE(takeError("卧槽，解析帧动画出现错误了:The clip root contains itself"));
    EXPECT_EQ(links(clip), "roota");
}

TEST_F(ClipLayers, OpaquePicturesAreDrawnWithoutBlending) {
    library.set("jpgGroup", Value::record({{"a", true}}));
    const auto clip =
        clipOf(ClipRecord(3).layer({keyframe("a"), keyframe("a", 1, {{"al", 0.5}}), keyframe("a")}));
    // An alpha of 0.5 needs blending even if the picture is opaque. Frame 2 checks that the image
    // goes back to NONE afterwards.
    for (const int frame : {0, 1, 2}) {
        clip->gotoStop(frame);
        EXPECT_EQ(clip->getChildAt(0)->blendMode(), frame == 1 ? BlendMode::AUTO : BlendMode::NONE);
    }
}

TEST_F(ClipLayers, AMaskCoversAsManyDisplaysAsItsNameOrItsTableSays) {
    // For the three displays after the mask: - none, s by shape, a by alpha; capitals are inverted.
    const std::pair<const char*, const char*> cases[] = {
        {"mask", "a--"},  {"mask2", "aa-"},     {"mask_jpg", "s--"},        {"反向mask3", "AAA"},
        {"table", "aa-"}, {"tablejpeg", "ss-"}, {"table异形遮罩jpg", "aa-"}};
    // The number of displays covered is the digit in the name, or 1 without a digit. Names that
    // begin with t take it from the maskObj table, keyed by the index of the mask's layer. With
    // jpg or jpeg in the name the mask works by shape, unless 异形遮罩 is in it too, and 反向 inverts
    // it.
    for (const auto& [name, expected] : cases) {
        ClipRecord record;
        record.layer({named("a", name)}).layer({keyframe("b")}).layer({keyframe("b")}).layer({keyframe("b")});
        if (name[0] == 't') record.at("maskObj", 0, Value::record({{"0", Value::record({{"num", 2}})}}));

        const auto clip = clipOf(record);
        std::string masks;
        for (const int index : {1, 2, 3}) {
            const auto child = clip->getChildAt(index);
            // Used as an index of 0 or 1, maskInverted picks the small letter or the capital.
            const char* const marks = child->maskKind == MaskKind::alpha ? "aA" : "sS";
            masks += child->mask() == clip->getChildAt(0) ? marks[child->maskInverted] : '-';
        }
        EXPECT_EQ(masks, expected) << name;
    }
}

TEST_F(ClipLayers, APixelMaskStaysUnseenWhenWhatItMasksIsGone) {
    const auto clip = clipOf(ClipRecord(4)
                                 .layer({keyframe("a", 2, {{"mcName", "mask"}}), keyframe(""), keyframe("c")})
                                 .layer({keyframe("b"), keyframe("", 3)}));
    // The b is gone but the mask is still in its layer. It has to stay marked as a mask, or its
    // own picture would be drawn.
    clip->gotoStop(1);
    EXPECT_TRUE(clip->getChildAt(0)->isMask());

    // The image that was the mask can be reused for c, so the mark has to be cleared by then, or c
    // would not be seen.
    clip->gotoStop(2);
    clip->gotoStop(3);
    EXPECT_FALSE(clip->getChildAt(0)->isMask());
}

TEST_F(ClipLayers, JumpsNeitherStretchAMaskFurtherNorPileUpWipes) {
    const auto clip =
        clipOf(ClipRecord(2)
                   .layer({keyframe("a", 1, {{"mcName", "mask"}, {"x", 5}}), keyframe("")})
                   .layer({keyframe("b"), keyframe("")})
                   .layer({named("c", "圆形遮罩"), keyframe("")})
                   .layer({keyframe("c", 1, {{"mcName", "斜圆形遮罩"}, {"b", 1}, {"x", 9}}), keyframe("")}));
    // The ratio is set on the wipe itself and not in the record, so finding 0.5 after two jumps to
    // the same frame shows that the wipe was kept and not built again.
    IQuadSection::of(clip->getChildByName("圆形遮罩"))->setRatio(0.5);
    clip->gotoPlay(0);
    clip->gotoPlay(0);
    EXPECT_EQ(links(clip), "ab??");
    // The picture a is 10 wide and the mask is stretched to 15. Stretching it again with each jump
    // would make it wider still.
    EXPECT_EQ(clip->getChildAt(0)->width(), 15);
    EXPECT_EQ(IQuadSection::of(clip->getChildAt(2))->ratio(), 0.5);
    EXPECT_EQ(clip->getChildAt(3)->x(), 9);

    // The wipes have to go with their keyframe, just as the images do.
    clip->gotoStop(1);
    EXPECT_EQ(clip->numChildren(), 0);
}

TEST_F(ClipLayers, NamesReachListenersFromAnyDepthAndTakeTheirOverrides) {
    library.clip("N", ClipRecord(2).layer({named("a", "eye"), named("a", "lid")}));
    // An override is found by the display's name. Here it sets the colour, the alpha, the blend
    // mode by its name and a hue turn, which becomes a colour matrix filter.
    const Value override = Value::record({{"col", 0x123456}, {"al", 0.5}, {"b", "one_one"}, {"hu", 0.5}});
    std::vector<std::string> names;
    // Added before the clip is made, so it hears the names of the very first frame. A nested clip
    // shows its own frame before the clip itself is named, so eye comes before head.
    ZClip::addDisplayNameListener([&](DisplayObject& d) { names.push_back(d.name); });
    const auto clip = clipOf(ClipRecord(2)
                                 .layer({keyframe("N", 2, {{"mcName", "head"}})})
                                 .layer({keyframe("b", 2, {{"mcName", "hat"}})})
                                 .at("dObj", 0, Value::record({{"hat", override}})));
    EXPECT_THAT(names, ElementsAre("eye", "head", "hat"));

    const auto hat = clip->getChildByName("hat");
    EXPECT_EQ(hat->color(), 0x123456u);
    EXPECT_EQ(hat->alpha(), 0.5);
    EXPECT_EQ(hat->blendMode().name(), "one_one");
    EXPECT_EQ(hat->filter().as<ColorMatrixFilter>()->matrix, ColorMatrix().then(ColorMatrix::hue(0.5)));

    clip->addEventListener(ZClip::EVENT_MC_NAME,
                           [&](const Value&, DisplayObject& d) { heard.push_back(d.name); });
    // A listener that comes late has missed the names, so the flush repeats those now on show,
    // from the top layer down and then into the nested clip. The lid follows when the nested clip
    // itself goes to its next frame.
    clip->flushMCNameListener();
    clip->childClips().at(0)->gotoStop(1);
    EXPECT_THAT(heard, ElementsAre("hat", "head", "eye", "lid"));
}

TEST_F(ClipLayers, PropsGoToTheActorInItsOwnCoordinates) {
    const Value prop = keyframe("arrow", 1, {{"mcName", "道具_箭"}, {"x", 3}});
    library.clip("arrow", ClipRecord(2).layer({keyframe("a", 2)}))
        .clip("bow", ClipRecord(2).layer({keyframe(""), prop}))
        .clip("archer", ClipRecord(2)
                            .layer({keyframe("bow", 2, {{"a", 2}, {"x", 100}})})
                            .layer({keyframe(""), keyframe("arrow", 1, {{"mcName", "效果道具"}, {"x", 1}})}));
    const auto actor = root->addNew<ZGameSprite>(Value(library), "archer");
    const auto bow = actor->childClips().at(0);
    Value spawned;
    actor->addEventListener(ZClip::EVENT_MC_PROP, [&](const Event& event) { spawned = event.data; });
    bow->gotoStop(1);
    // The prop's x of 3 goes through the matrix of the bow, which doubles it and adds 100: 2 * 3 +
    // 100 = 106. The event names the bow as its source, and the bow does not draw the arrow
    // itself.
    EXPECT_EQ(spawned["m"]["tx"], 106);
    EXPECT_EQ(spawned["dc"].as<ZClip>(), bow);
    EXPECT_EQ(bow->numChildren(), 0);

    // An 效果道具 becomes an effect on the root, above the other children, and is disposed after
    // playing its two frames.
    actor->gotoStop(1);
    const auto effect = root->getChildAt(root->numChildren() - 1).as<ZClip>();
    EXPECT_EQ(effect->mcName(), "arrow");
    advance(300);
    EXPECT_TRUE(effect->isDispose());

    // With no actor above it, the bow shows the arrow as an ordinary child.
    const auto loose = make<ZClip>(library, "bow");
    loose->gotoStop(1);
    EXPECT_EQ(links(loose), "arrow");
}

TEST_F(ClipLayers, AFrameAnnouncesItselfInAFixedOrder) {
    const auto clip = clipOf(ClipRecord(1)
                                 .layer({named("a", "body")})
                                 .at("frameMoveObj", 0, Value::record({{"x", 1}, {"y", 0}}))
                                 .at("areaObject", 0, Value::list({Value::record()}))
                                 .at("frameInfo", 0, Value::record({{"position", R"({"hand":{"x":4}})"}})),
                             {.delayInit = true});
    // The first frame is held back by delayInit, so the listeners are on before anything is
    // announced.
    listen(clip, {ZClip::EVENT_MC_NAME, ZClip::EVENT_MOVE, ZClip::EVENT_AREA, ZClip::EVENT_FRAME_INFO,
                  ZClip::EVENT_POSITION, ZClip::EVENT_ENTER_FRAME, ZClip::EVENT_FRAME_COMPLETE});
    clip->nextFrame();
    EXPECT_THAT(heard,
                ElementsAre("mcName", "move", "area", "EVENT_FRAME_INFO", "EVENT_POSITION", "zenterFrame"));
    // The positions are stored in the record as JSON text and have to be parsed before one can be
    // found by name.
    EXPECT_EQ(clip->getCurrPositionByName("hand")["x"], 4);

    heard.clear();
    advance(1);
    // The record has a single frame, so this step comes round to it again and the end of the pass
    // is announced first. The body is still there, so it is not named again.
    clip->nextFrame();
    EXPECT_THAT(heard, ElementsAre("zframeComplete", "move", "area", "EVENT_FRAME_INFO", "EVENT_POSITION",
                                   "zenterFrame"));

    heard.clear();
    root->addChild(clip)->removeFromParent();
    root->addChild(clip);
    EXPECT_THAT(heard, ElementsAre("EVENT_POSITION")) << "once, on first reaching the stage";
}

TEST_F(ClipLayers, AFramePlaysItsUntaggedSoundsAndKeepsTheTaggedOnesForTheirCall) {
    const auto sound = [] { return make<Bytes>(MediaWriter::encodeMp3(tone(500, 0.5, 0.5))); };
    library.set("sObj", Value::record({{"step", sound()}, {"lid", sound()}}));
    const Value record =
        ClipRecord().at("soundObj", 0,
                        Value::list({Value::record({{"libName", "step"}, {"v", 0.5}, {"tg", "feet"}}),
                                     Value::record({{"libName", "step"}, {"fileName", "unloaded"}}),
                                     Value::record({{"libName", "lid"}, {"p", "open"}})}));
    // This is a reference to the live list, so the sizes below follow what starts to play without
    // asking again.
    const auto& playing = PlaySound::PlayingV();
    clipOf(record, {.isPlaySound = false});
    EXPECT_EQ(playing.size(), 0u);

    // The entry's v and the clip's volumeScale are multiplied: 0.5 * 0.5 = 0.25. The second entry
    // names a file that is not loaded and plays nothing, so one sound is heard at first.
    const auto clip = clipOf(record, {.initObj = Value::record({{"volumeScale", 0.5}})});
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->volume, 0.25);
    EXPECT_EQ(playing[0]->group, "feet");
    // The field that holds a sound back is p, and its value is the word to call it by. The tg of
    // the first entry just names the group of a sound that plays at once.
    clip->playCurrSound("open");
    EXPECT_EQ(playing.size(), 2u);
}

TEST_F(ClipLayers, AreasAreFoundByIdAndGatheredFromNestedClips) {
    const auto area = [](const char* id, int x) { return Value::record({{"id", id}, {"x", x}}); };
    const auto xs = [](const Value& areas) {
        std::vector<int> all;
        for (const Value& one : areas.items()) all.push_back(one["x"].toInt());
        return all;
    };
    library.clip("N", ClipRecord().at("areaObject", 0, Value::list({area("n", 9)})));
    const auto clip =
        clipOf(ClipRecord(2)
                   .layer({keyframe("N", 2)})
                   .at("areaObject", 0, Value::list({area("a", 1), area("a", 2), area("b", 3)})));
    // Two areas share the id a. The lookups by id give the first, while the list by name runs from
    // the last to the first.
    EXPECT_EQ(clip->getCurrAreaById("a")["x"], 1);
    EXPECT_EQ(clip->getCurrAreaObj()["a"]["x"], 1);
    EXPECT_THAT(xs(clip->getCurrAreaByName("a")), ElementsAre(2, 1));

    // The areas of nested clips come first, then the clip's own from the last to the first. The zm
    // tells which nested clip an area belongs to; the clip's own list has none.
    const Value all = clip->getCurrArea(true);
    EXPECT_THAT(xs(all), ElementsAre(9, 3, 2, 1));
    EXPECT_EQ(all[0]["zm"].as<ZClip>(), clip->childClips().at(0));
    EXPECT_FALSE(clip->getCurrArea()[0].has("zm"));

    listen(clip, {ZClip::EVENT_EFFECT_AREA});
    advance(1);
    clip->gotoStop(1);
    // Frame 1 has no areas of its own, so the one event comes from the nested N. The field
    // currArea still holds the three areas of frame 0, although getCurrArea now gives null.
    EXPECT_THAT(heard, ElementsAre("EVENT_EFFECT_AREA"));
    EXPECT_TRUE(clip->getCurrArea().isNull());
    EXPECT_EQ(clip->currArea.size(), 3);
}

TEST_F(ClipLayers, SizeFollowsNestedChangesAndScaleItsCap) {
    library.clip("N",
                 ClipRecord(2).layer({keyframe("a"), keyframe("")}).layer({keyframe(""), keyframe("c")}));
    const auto clip = clipOf(ClipRecord().layer({keyframe("N")}));
    EXPECT_TRUE(clip->flattenIsMovie());
    EXPECT_EQ(clip->width(), 10);
    // The outer clip is not stepped here, so the change inside has to reach its size by itself; a
    // width kept from before would still be 10.
    clip->childClips().at(0)->gotoStop(1);
    EXPECT_EQ(clip->width(), 30);

    clip->forceMaxScale = true;
    clip->maxEffectScale = 2;
    clip->setScaleX(-3);
    clip->setScaleY(3);
    // The mirrored scale of -3 is not held to the cap of 2: 30 * 3 = 90.
    EXPECT_EQ(clip->width(), 90);
    EXPECT_EQ(clip->height(), 60);

    // Also through a container that is no clip.
    const auto outer = clipOf(ClipRecord());
    const auto held = make<ZClip>(library, "N");
    outer->addNew<Sprite>()->addChild(held);
    EXPECT_EQ(outer->width(), 10);
    held->gotoStop(1);
    EXPECT_EQ(outer->width(), 30);
}

TEST_F(ClipLayers, ASnapshotLeavesEffectsOutAndAClipRectCuts) {
    EXPECT_FALSE(clipOf(ClipRecord())->getCurrTexture());
    // A clip that shows a single picture hands out the texture it already has instead of drawing a
    // new one.
    EXPECT_FALSE(clipOf(ClipRecord().layer({keyframe("a")}))->getCurrTexture()->isNew);

    const auto clip =
        clipOf(ClipRecord().layer({keyframe("c", 1, {{"x", -10}})}).layer({named("b", "剑_刀光")}));
    const auto shot = clip->getCurrTexture(0.5);
    // The offset stays in the clip's own units, at -10, while the texture is half size, 30 * 0.5 =
    // 15. Its pixel (8, 4) is (16, 8) from the corner and so (6, 8) in the clip, where b lies over
    // c. The first colour is that of c, because the 刀光 display is left out unless the second
    // argument is true.
    EXPECT_EQ(shot->x, -10);
    EXPECT_EQ(shot->t->width(), 15);
    EXPECT_EQ(shot->t->toPicture()->pixel(8, 4), 0xFF0000FFu);
    EXPECT_EQ(clip->getCurrTexture(0.5, true)->t->toPicture()->pixel(8, 4), 0xFF00FF00u);

    // The rect cuts by way of the clip's mask: b is drawn at (2, 2) but not at (8, 8). Setting no
    // rect has to take that mask away again.
    clip->setClipRect(Rect{0, 0, 5, 5});
    const auto picture = paint(clip, 20, 20);
    EXPECT_EQ(picture->pixel(2, 2), 0xFF00FF00u);
    EXPECT_NE(picture->pixel(8, 8), 0xFF00FF00u);
    clip->setClipRect({});
    EXPECT_FALSE(clip->mask());
}

}  // namespace
}  // namespace quorin::test
