/*
 * Checks the ways to change a clip's look while it plays: skins, merged libraries, replaced links,
 * hidden pictures, colours, group filters and edited labels. The figure used by most tests hides
 * one picture inside two nested clips that exist only on its second frame. A setting therefore has
 * to reach pictures already shown and also be remembered for those created later. Pictures are
 * looked up by link name after each change, and a null result means that the link is not on show.
 */
#include "ClipTest.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "platform/gpu/filters/FilterChain.h"
#include "platform/gpu/filters/GlowFilter.h"

namespace quorin::test {
namespace {

/// A figure of two frames: "a" on its own layer, and "b" two clips down, in an arm that the second frame
/// shows.
class ClipDressing : public ClipTest {
public:
    ClipDressing() {
        library.clip("hand", ClipRecord(1).layer({keyframe("b")}))
            .clip("arm", ClipRecord(1).layer({keyframe("hand")}));
        // The second layer is empty on frame 0 and holds the arm on frame 1, so picture "b" does
        // not exist until the clip moves on.
        record = ClipRecord(2)
                     .layer({keyframe("a", 2, {{"mx", -1}})})
                     .layer({keyframe(""), keyframe("arm")})
                     .label("all", 0, 2);
    }

    Ref<ZClip> figure(int frame) {
        const auto clip = clipOf(record);
        show(clip, frame);
        return clip;
    }
    static void show(const Ref<ZClip>& clip, int frame) {
        advance(1);
        clip->gotoStop(frame);
        advance(1);
    }
    // The search goes down into nested clips, so "b" is found from the outermost one.
    static Ref<ZImage> picture(const Ref<ZClip>& clip, std::string_view link) {
        return clip->getLinkDisplay(link).as<ZImage>();
    }
    /// Puts that picture's page into an image group.
    void group(Key link, std::string_view groupName) {
        // Groups go by texture page, so the link is first translated into its page. The list is
        // replaced as a whole, and a second call would drop the first group.
        const Value page = Value(library)["ts"][link]["src_t"];
        library.set("imgArr", Value::list({Value::record({{"t", page}, {"groupName", groupName}})}));
    }

    Value record;
};

TEST_F(ClipDressing, SettingsReachShownPicturesAndThoseOfClipsMadeLater) {
    struct Case {
        const char* name;
        std::function<void(ZClip&)> apply;
        std::function<bool(ZImage&)> holds;
    };
    // The group must be filed before the loop, because the last case looks the picture up by it.
    group("b", "武器");
    const Value skin = ClipLibrary("skin").picture("b", 77, 77);
    const Case cases[] = {
        {"skin", [&](ZClip& c) { c.addMergeTextureLib(skin); }, [](ZImage& b) { return b.width() == 77; }},
        {"scale", [](ZClip& c) { c.scaleLinkDisplay("b", 2); },
         [](ZImage& b) {
             // The 20 by 20 picture is measured at twice its size.
             return b.bounds() == Rect{10, -20, 40, 40};
         }},
        {"hide link", [](ZClip& c) { c.visibleLinkDisplay("b", false); },
         [](ZImage& b) { return !b.visible(); }},
        {"hide text", [](ZClip& c) { c.hiddenImg("b"); }, [](ZImage& b) { return !b.visible(); }},
        {"tint", [](ZClip& c) { c.setColor(0x123456); }, [](ZImage& b) { return b.color() == 0x123456; }},
        {"link colour", [](ZClip& c) { c.setImageColorByStr("b|ff0000|add"); },
         [](ZImage& b) { return b.color() == 0xFF0000 && b.blendMode() == BlendMode::ADD; }},
        {"group filter", [](ZClip& c) { c.setImgGroupFilter("武器", make<BlurFilter>()); },
         [](ZImage& b) { return static_cast<bool>(b.filter().as<BlurFilter>()); }}};
    for (const Case& c : cases) {
        // From frame 0 the setting is applied before "b" exists and checked once it has appeared.
        // From frame 1 it is applied to a picture already on show.
        for (const int frame : {0, 1}) {
            SCOPED_TRACE(fmt::format("{} on frame {}", c.name, frame));
            const auto clip = figure(frame);
            c.apply(*clip);
            if (frame == 0) show(clip, 1);
            EXPECT_TRUE(c.holds(*picture(clip, "b")));
        }
    }
}

TEST_F(ClipDressing, AMergeLibraryReplacesOnlyTheLayersThatItFills) {
    const auto clip = figure(0);
    // The first layer is empty and so leaves "a" alone, while the second replaces the arm's layer
    // on both frames.
    const Value weaponRecord = ClipRecord(2).layer({keyframe("", 2)}).layer({keyframe("sword", 2)});
    const Value weapon = ClipLibrary("wuqi").picture("sword", 5, 50).clip("root", weaponRecord);
    make<ZClip>(weapon);  // Expands its record, as loading does.

    clip->addMerge(weapon);
    // Adding the same library twice counts once, since a single removal below is enough to take
    // the sword away. A name that is not loaded changes nothing.
    clip->addMerge(weapon);
    clip->addMerge("not loaded");
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(picture(clip, "sword")->height(), 50);
    EXPECT_TRUE(picture(clip, "a"));

    clip->removeMerge(weapon);
    show(clip, 1);
    EXPECT_FALSE(picture(clip, "sword"));
    EXPECT_TRUE(picture(clip, "b"));
}

TEST_F(ClipDressing, AReplacedPictureAnswersToTheLinkThatItsLayerShowsNext) {
    library.set("otherGroup", Value::record({{"b", "武器"}}));
    const auto clip = clipOf(ClipRecord(2).layer({keyframe("a"), keyframe("b")}));
    clip->replaceLinkDisplay("a", "c");
    // The picture shows "c", 30 wide, but is still found under the link that it replaced.
    EXPECT_EQ(picture(clip, "a")->width(), 30);
    EXPECT_FALSE(clip->getChildByTextureGroupName("武器"));

    // The same layer moves on to its next link, so "a" is no longer found and "b" appears at its
    // own width. The group name, which is filed for "b", starts to answer at the same moment. The
    // replacement itself is kept and returns with frame 0.
    show(clip, 1);
    EXPECT_FALSE(picture(clip, "a"));
    EXPECT_EQ(picture(clip, "b")->width(), 20);
    EXPECT_EQ(clip->getChildByTextureGroupName("武器"), picture(clip, "b"));
    show(clip, 0);
    EXPECT_EQ(picture(clip, "a")->width(), 30);
}

TEST_F(ClipDressing, TheLastSkinWinsAndAReplacedClipKeepsItsSourceName) {
    const auto clip = figure(1);
    const Value second = ClipLibrary("two").picture("a", 2, 2);
    clip->addMergeTextureLib(ClipLibrary("one").picture("a", 1, 1), false);
    clip->addMergeTextureLib(second);
    // Both skins contain "a", with widths 1 and 2, and the later one covers the earlier. Removing
    // it uncovers the first skin, not the original picture of width 10.
    EXPECT_EQ(picture(clip, "a")->width(), 2);
    clip->removeMergeTextureLib(second);
    show(clip, 0);
    EXPECT_EQ(picture(clip, "a")->width(), 1);

    show(clip, 1);
    library.clip("hook", ClipRecord(1).layer({keyframe("c")}));
    clip->replaceLinkDisplay("hand", "hook");
    // The new clip is found under the old link, while its own name is that of the clip it was made
    // from.
    EXPECT_EQ(clip->getLinkDisplay("hand").as<ZClip>()->mcName(), "hook");
    EXPECT_TRUE(picture(clip, "c"));
    EXPECT_FALSE(picture(clip, "b"));
}

TEST_F(ClipDressing, ALinkColourOutranksTheTintAndAnswersWhatItReplaced) {
    const auto clip = figure(1);
    // The answer holds the values from before the call, here the untinted white.
    EXPECT_EQ(clip->setImageColor("a", 0xFF0000, "add")["col"], 0xFFFFFF);
    // The tint reaches "b" but not "a", which has a colour of its own.
    clip->setColor(0x00FF00);
    EXPECT_EQ(picture(clip, "a")->color(), 0xFF0000);
    EXPECT_EQ(picture(clip, "b")->color(), 0x00FF00);

    EXPECT_EQ(clip->setImageColor("a", 0xFF0000, "screen")["bm"], "add");
    EXPECT_EQ(picture(clip, "a")->blendMode(), BlendMode::ADD);

    // A link without a colour clears the setting for that link. The general tint is separate and
    // has to be removed by its own call.
    clip->setImageColorByStr("a");
    clip->setColor(ZClip::kNoTint);
    EXPECT_EQ(picture(clip, "a")->blendMode(), BlendMode::AUTO);
    for (const char* link : {"a", "b"}) EXPECT_EQ(picture(clip, link)->color(), ZClip::kNoTint);
}

TEST_F(ClipDressing, APictureHiddenForALabelReturnsWithTheNextLabel) {
    const auto clip = figure(0);
    clip->hiddenImgFromLabel("a");
    // Hiding for a label is kept apart from plain hiding, so this call does not lift it.
    clip->removeHiddenImg("a");
    show(clip, 1);
    EXPECT_FALSE(picture(clip, "a")->visible());

    clip->hiddenImg("b");
    // Starting a label ends the first kind of hiding, even though the clip was in the same label
    // before. The plain hiding of "b" lasts until it is removed by name.
    clip->gotoStopLabel("all");
    show(clip, 1);
    EXPECT_TRUE(picture(clip, "a")->visible());
    EXPECT_FALSE(picture(clip, "b")->visible());
    clip->removeHiddenImg("b");
    EXPECT_TRUE(picture(clip, "b")->visible());
}

TEST_F(ClipDressing, NestedClipsCarryCopiesOfAGroupFilterThatFollowIt) {
    group("b", "武器");
    const auto clip = figure(1);
    const auto blur = make<BlurFilter>();
    clip->setImgGroupFilter("武器", blur);
    const auto copy = picture(clip, "b")->filter().as<BlurFilter>();
    // The picture sits in a nested clip and gets its own filter object, so a change to the
    // original shows there only after the filter is set again.
    EXPECT_NE(copy, blur);
    EXPECT_FALSE(picture(clip, "a")->filter());

    blur->blurX = 9;
    // Setting the same filter again updates the existing copy: the object fetched earlier has the
    // new blur.
    clip->setImgGroupFilter("武器", blur);
    EXPECT_EQ(copy->blurX, 9);

    const auto glow = make<GlowFilter>();
    clip->setImgGroupFilter("武器", glow);
    // A different filter for the group disposes of the previous one as well as its copy.
    EXPECT_TRUE(blur->isDisposed() && copy->isDisposed());

    const auto glowCopy = picture(clip, "b")->filter();
    clip->setImgGroupProperty("武器", 0x0000FF, 0.5);
    EXPECT_EQ(picture(clip, "b")->color(), 0x0000FF);
    // Picture "a" is outside the group and keeps its full opacity.
    EXPECT_EQ(picture(clip, "a")->alpha(), 1);
    clip->dispose();
    EXPECT_TRUE(glowCopy->isDisposed());
    // Disposing of the clip frees the copies, but the filter passed in last stays alive for its
    // owner.
    EXPECT_FALSE(glow->isDisposed());
}

TEST_F(ClipDressing, AFilterDescriptionSkipsWhatItsClassRefuses) {
    // The unknown filter is skipped as a whole. In the second entry only the refused property is
    // skipped, and the filter is still made.
    const Value filters =
        Value::list({Value::record({{"name", "a.b::NoSuchFilter"}}),
                     Value::record({{"name", "a.b::GlowFilter"}, {"knockout?", 1}, {"blurX", 10}})});
    const auto clip =
        clipOf(ClipRecord().layer({keyframe("a", 1, {{"filters", filters}})}), {.isAutoSetFilters = true});
    const auto chain = picture(clip, "a")->filter().as<FilterChain>();
    ASSERT_EQ(chain->numFilters(), 1);
    // The described blurX of 10 arrives as a blur of 2, a fifth of the value.
    EXPECT_EQ(chain->filters()[0]->getMember("blur"), 2);
}

TEST_F(ClipDressing, LabelEditsStayWithOneClipAndOneRecord) {
    const Value labelled = ClipRecord(4).layer({keyframe("a", 4)}).label("待机", 0, 2).label("蹲待机", 2, 4);
    const auto clip = clipOf(labelled);
    // Both clips share one record, so an edit written into the record itself would show up here.
    const auto other = clipOf(labelled);
    const auto idleBegin = [](const Ref<ZClip>& of) { return of->getLabelObj("待机").opt("begin"); };

    // The second name takes over the frames of the first, so it now begins at 2.
    clip->replaceLabel("蹲待机", "待机");
    clip->removeLabel("蹲待机");
    EXPECT_EQ(idleBegin(clip), 2);
    EXPECT_EQ(idleBegin(other), 0);
    // Recovering one label restores its own frames and does not bring back the other label, which
    // was removed.
    clip->recoverLabel("待机");
    EXPECT_EQ(idleBegin(clip), 0);
    EXPECT_FALSE(clip->getIsExistLabel("蹲待机"));

    clip->setMovieObject(library.clip("second", record), "second");
    clip->removeLabel("all");
    // The removal is kept in the clip, so the record still has the label.
    EXPECT_TRUE(record["frameLabels"].has("all"));
    // Without a name, recovery covers the labels of the current record. Those of the record shown
    // before do not come back.
    clip->recoverLabel();
    EXPECT_TRUE(clip->getIsExistLabel("all"));
    EXPECT_FALSE(clip->getIsExistLabel("待机"));
}

}  // namespace
}  // namespace quorin::test
