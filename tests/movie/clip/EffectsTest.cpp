/*
 * Steps host clips through frames whose records ask for effects, particles, areas, sounds or root
 * motion, and checks what appears around them, when it ends and what is left. A test puts records
 * into a host, hangs the host on the root and jumps to a label; the host's add-clip events fill a
 * shared list through which the new effects are reached. That listener has to be on before the
 * label shows, or the effects of its first frame go unrecorded. Frames are then stepped by hand or
 * time is let pass. The particle fixture builds on the effect fixture and counts systems instead
 * of clips.
 */
#include "ClipTest.h"
#include "movie/particle/ZEmitterSystem.h"
#include "movie/particle/ZParticle.h"
#include "platform/display/Stage.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Preferences.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class ClipEffects : public ClipTest {
public:
    ClipEffects() {
        // The end of a label is exclusive: the aura loops in frames 0 and 1, ends in 2 to 4 and is
        // destroyed in 5 to 7. The spark has no labels, so left to itself it plays its three
        // frames and goes, while an aura loops until something ends it.
        library.clip("spark", ClipRecord(3).layer({keyframe("a", 3)}))
            .clip("aura", ClipRecord(8)
                              .layer({keyframe("b", 8)})
                              .label("循环", 0, 2, {{"loop", 0}})
                              .label("结束", 2, 5)
                              .label("销毁", 5, 8));
    }

    // Without a libName the effect comes from the library that the host itself uses.
    static Value entry(std::string_view mcName, Fields p, const Value& libName = {}) {
        return Value::record({{"libName", libName}, {"mcName", mcName}, {"p", Value::record(p)}});
    }
    /// The label "act" shows those entries in each of its frames, 1 to 4. Frame 0 and the label "rest" show
    /// none.
    static ClipRecord hostRecord(std::initializer_list<Value> entries = {}) {
        ClipRecord record(7);
        record.layer({keyframe("c", 7)}).label("act", 1, 5).label("rest", 5, 7);
        for (int frame = 1; frame < 5; ++frame) record.at("effects", frame, Value::list(entries));
        return record;
    }
    /// On the stage, with its effects beside it as an actor has them.
    Ref<ZClip> hostOf(const Value& record) {
        const auto host = clipOf(record);
        root->addChild(host);
        host->setIsInEffectMC(false);
        host->addEventListener(ZClip::EVENT_ADD_CLIP, [this](const Event& event) {
            // A clip that is announced again is not added again, so the size of the list is the
            // number of different clips. The references also keep a disposed clip readable for
            // later checks.
            if (std::ranges::count(made, event.data.as<ZClip>()) == 0) made.push_back(event.data.as<ZClip>());
        });
        return host;
    }
    Ref<ZClip> acting(std::initializer_list<Value> entries) {
        const auto host = hostOf(hostRecord(entries));
        // The label starts at frame 1, so the entries have been shown when this call returns.
        host->gotoPlayLabel("act");
        return host;
    }

    std::vector<Ref<ZClip>> made;
};

TEST_F(ClipEffects, ARecordDecidesHowOftenItMakesAnEffect) {
    // With no limit the spark is made anew in each frame shown: one by the jump to the label and
    // 20 by the steps make 21. With fl, ht or cName it is made once. With cNum the record becomes
    // a prop event and no clip, and a clip or library that is not found gives nothing.
    const std::pair<Value, size_t> cases[] = {{entry("spark", {}), 21},
                                              {entry("spark", {{"fl", true}}), 1},
                                              {entry("spark", {{"ht", -1}}), 1},
                                              {entry("spark", {{"cName", "once"}}), 1},
                                              {entry("spark", {{"reCreateTime", 500}}), 2},
                                              {entry("spark", {{"cNum", 1}}), 0},
                                              {entry("missing", {}), 0},
                                              {entry("spark", {}, "not loaded"), 0}};
    for (const auto& [effect, count] : cases) {
        made.clear();
        heard.clear();
        const auto host = acting({effect});
        // Listening begins after the label's first frame has shown, so a cNum record is heard for
        // the 20 steps and not 21 times.
        listen(host, {ZClip::EVENT_MC_PROP});
        nextFrames(host, 20);
        EXPECT_EQ(made.size(), count) << json::stringify(effect);
        EXPECT_EQ(heard.size(), effect["p"].has("cNum") ? 20 : 0);

        // Whatever the record was, nothing may outlive its host for long: the root has to be empty
        // again, as the next case counts its children too.
        host->dispose();
        advance(300);
        EXPECT_EQ(root->numChildren(), 0);
    }
}

TEST_F(ClipEffects, AnEffectBesideItsHostTakesTheHostsPlaceAndFollowsIt) {
    const auto host =
        hostOf(hostRecord({entry("aura", {{"fl", true}, {"x", 30}, {"isFollow", true}, {"isBack", true}})}));
    host->setPosition(100, 50);
    host->turnDirection();
    host->gotoPlayLabel("act");
    ASSERT_EQ(made.size(), 1);
    // The host is turned, so the offset of 30 is mirrored: 100 - 30 = 70, and the horizontal scale
    // is -1. In the order of the children, isBack puts the effect under the host.
    EXPECT_EQ(made[0]->transformationMatrix(), (Matrix{-1, 0, 0, 1, 70, 50}));
    EXPECT_THAT(root->children(), ElementsAre(made[0], host));

    // The mirrored offset stays the same while following: 200 - 30 = 170.
    host->setX(200);
    EXPECT_EQ(made[0]->position(), (Point{170, 50}));
}

TEST_F(ClipEffects, AnEffectInsideKeepsItsPlacementFromFrameToFrame) {
    const auto host = acting({entry("aura", {{"isInMC", true},
                                             {"isFollow", true},
                                             {"flipHorizintal", true},
                                             {"a", 2},
                                             {"b", 0},
                                             {"c", 0},
                                             {"d", 2},
                                             {"x", 5},
                                             {"y", 6}})});
    const auto effect = host->childClips().at(0);
    // Each step shows the same record again. The flip has to start from the record's a of 2 and
    // not from the matrix already in place, or the second step would turn -2 back into 2. Moving
    // the host does not change the position, which is relative to the host.
    for (int frame = 0; frame < 2; ++frame) {
        host->setX(host->x() + 100);
        EXPECT_EQ(effect->position(), (Point{5, 6}));
        nextFrames(host, 1);
        EXPECT_EQ(effect->transformationMatrix(), (Matrix{-2, 0, 0, 2, 5, 6}));
    }
    // Three frames with the record have shown by now, and the effect has not been made a second
    // time.
    EXPECT_EQ(host->childClips().size(), 1);
}

TEST_F(ClipEffects, LabelBoundEffectsEndWithTheLabelAndTimedOnesWithTheirTime) {
    const auto host = acting({entry("aura", {{"ht", 2000}}), entry("aura", {{"fl", true}})});
    // A frame makes its entries from the last to the first, so made[0] is the aura with fl and
    // made[1] the one with ht.
    const auto bound = made.at(0);
    const auto timed = made.at(1);
    advance(100);
    host->gotoPlayLabel("rest");
    EXPECT_EQ(bound->getCurrLabel(), "结束");

    // This is 1900 after the start, short of the ht of 2000, so the timed aura still loops. The
    // next 150 lead to 2050 and into its last label. The bound aura was ended at 100 and has had
    // time to play out.
    advance(1800);
    EXPECT_TRUE(bound->isDispose());
    EXPECT_EQ(timed->getCurrLabel(), "循环");
    advance(150);
    EXPECT_EQ(timed->getCurrLabel(), "销毁");
    advance(300);
    EXPECT_TRUE(timed->isDispose());
}

TEST_F(ClipEffects, ANamedEffectIsPlacedAnewAndEndedByLaterRecords) {
    // These lists replace the empty ones of their frames. The shared cName makes frame 2 move the
    // clip of frame 1 from x 1 to x 2 instead of making another, and frame 3 takes it off the
    // root.
    const auto host =
        hostOf(hostRecord()
                   .at("effects", 1, Value::list({entry("aura", {{"cName", "n"}, {"x", 1}})}))
                   .at("effects", 2, Value::list({entry("aura", {{"cName", "n"}, {"x", 2}})}))
                   .at("effects", 3, Value::list({entry("aura", {{"cName", "n"}, {"dispose", true}})})));
    host->gotoPlayLabel("act");
    nextFrames(host, 1);
    EXPECT_EQ(root->getChildByName("n")->x(), 2);
    nextFrames(host, 1);
    EXPECT_FALSE(root->getChildByName("n"));
    EXPECT_EQ(made.size(), 1);
}

TEST_F(ClipEffects, AGlobalEffectIsDrawnFromTheMappedLibraryInItsColours) {
    // The library is provided as 火刀光 but carries the name huodaoguang, and the record asks for
    // daoguang. The setting made for 刀光 is what leads from one to the other.
    provideLibrary("火刀光", "effect",
                   ClipLibrary("huodaoguang")
                       .picture("flame")
                       .clip("slash", ClipRecord(3).layer({keyframe("flame", 3)}))
                       .set("globalProperty", "b:add;color:c|ff8800"));
    const auto host = hostOf(hostRecord({entry("slash", {}, "daoguang")}));
    // The call returns the setting that it replaces: nothing here, and huodaoguang when the end of
    // the test clears it.
    EXPECT_TRUE(host->setGlobalEffect("刀光", "火刀光")["str"].isNull());
    EXPECT_EQ(host->getLinkDisplay("c")->color(), 0xFF8800);

    // This colour wins over the ff8800 of the library and the 0.5 becomes the alpha, while the add
    // blending still comes from the library.
    host->setGlobalEffectProperty("刀光", "00ff00|0.5");
    host->gotoPlayLabel("act");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->color(), 0x00FF00);
    EXPECT_EQ(made[0]->alpha(), 0.5);
    EXPECT_EQ(made[0]->blendMode(), BlendMode::ADD);
    EXPECT_TRUE(made[0]->isSyncParentFrame());

    // While the effect is hidden, two more frames with the record add no clip, but the host still
    // knows the name of the slash.
    host->hiddenGlobalEffect("刀光", true);
    nextFrames(host, 2);
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(host->daoguangMcName, "slash");
    EXPECT_EQ(host->setGlobalEffect("刀光", std::nullopt)["str"], "huodaoguang");
}

TEST_F(ClipEffects, AMissingGlobalEffectLibraryTintsTheClipWhenItHasLoaded) {
    installFileHooks();
    writeLibrary("冰刀光", "effect",
                 Value::record({{"fileName", "bingdaoguang"}, {"globalProperty", "color:c|0088ff"}}));
    const auto host = hostOf(hostRecord());
    // The library is not in memory yet, so this call cannot tint the clip. The colour comes once
    // the load has finished, so the test polls for it, up to 2000.
    EXPECT_TRUE(host->setGlobalEffect("刀光", "冰刀光")["color"].isNull());
    EXPECT_TRUE(advanceUntil([&] { return host->getLinkDisplay("c")->color() == 0x0088FF; }, 2000));
}

TEST_F(ClipEffects, AReversedEffectPlaysAllItsFrames) {
    acting({entry("spark", {{"reverse", true}, {"cName", "once"}})});
    // A reversed clip starts in its last frame, 2 of the spark's three. Three steps are asked for
    // but just 1 and 0 follow: the third finds no frame left and the clip is disposed.
    EXPECT_EQ(made.at(0)->currentFrame(), 2);
    EXPECT_THAT(nextFrames(made[0], 3), ElementsAre(1, 0));
    EXPECT_TRUE(made[0]->isDispose());
}

TEST_F(ClipEffects, AHiddenEffectWaitsAndAScriptMayChooseItsTint) {
    const auto host =
        hostOf(hostRecord({entry("aura", {{"ht", -1}, {"initHidden", true}, {"col", "team"}})}));
    // The col of the record is no colour but the name of a value on the host. The function has to
    // be stored before the label shows the record.
    host->setValue("team", Function([] { return 0x123456; }));
    host->gotoPlayLabel("act");
    nextFrames(host, 3);
    EXPECT_EQ(made.at(0)->color(), 0x123456);
    EXPECT_FALSE(made[0]->visible());
    // The steps of the host leave the hidden effect waiting in frame 0.
    EXPECT_EQ(made[0]->currentFrame(), 0);
}

TEST_F(ClipEffects, AFullScreenEffectCoversTheStageOnce) {
    const auto host = acting({entry("spark", {{"op", "全屏特效"}, {"cName", "flash"}})});
    EXPECT_EQ(made.at(0)->bounds(), screen->stage()->area());
    advance(300);
    EXPECT_TRUE(made[0]->isDispose());
}

TEST_F(ClipEffects, AreasOfAnEffectClimbToItsHost) {
    // The area lies in the second frame, so an effect reports it while it plays and not when it is
    // made. The clip with movieOnly plays the same frames but reports nothing.
    library.clip("blast",
                 ClipRecord(3).layer({keyframe("a", 3)}).at("areaObject", 1, Value::list({Value::record()})));
    const auto host = acting(
        {entry("blast", {{"cName", "hits"}}), entry("blast", {{"cName", "shows"}, {"movieOnly", true}})});
    std::vector<std::string> announced;
    host->addEventListener(ZClip::EVENT_EFFECT_AREA,
                           [&](const Event& event) { announced.push_back(event.data.as<ZClip>()->name); });
    advance(300);
    EXPECT_THAT(announced, ElementsAre("hits"));
}

TEST_F(ClipEffects, AListenerMayDisposeTheHostAndAClipMayNameItself) {
    // The host is disposed by its own listener while it is still working through the frame. The
    // entries are taken from the last, so the aura with fl can still be to come. It must not be
    // made after the disposal, as it would stay on the root with no host to end it.
    for (const Key type : {ZClip::EVENT_PROP_KEEP, ZClip::EVENT_ADD_CLIP, ZClip::EVENT_KILL_EFFECT}) {
        const Value effect = entry("aura", {{"ht", 500}, {"dape", "x"}, {"killTime", 1}, {"bind", "tip"}});
        const auto host = hostOf(hostRecord({entry("aura", {{"fl", true}}), effect}));
        host->addEventListener(type, [&] { host->dispose(); });
        host->gotoPlayLabel("act");
        EXPECT_EQ(root->numChildren(), 0) << type.view();
    }

    // A record given to clipOf goes by the name root, so this effect asks for the very clip that
    // shows it. That is refused with an error, as the nesting would have no end.
    clipOf(ClipRecord().layer({keyframe("a")}).at("effects", 0, Value::list({entry("root", {})})));
    EXPECT_TRUE(takeError("contains itself"));
}

TEST_F(ClipEffects, BoundEffectsFollowTheirPointUntilItIsGone) {
    const auto tip = [](double x) {
        return Value::record({{"tip", Value::record({{"x", x}, {"y", 0}, {"r", 0}, {"w", 30}})}});
    };
    const Value record = hostRecord({entry("aura", {{"fl", true},
                                                    {"bind", "tip"},
                                                    {"forceBind", true},
                                                    {"bindW", true},
                                                    {"bindDispose", true}}),
                                     entry("aura", {{"fl", true}, {"bind", "tip"}, {"x", 30}})})
                             .at("effectMoveInfo", 1, tip(10))
                             .at("effectMoveInfo", 2, tip(50));
    const auto host = hostOf(record);
    host->gotoPlayLabel("act");
    // The entries are made from the last, so made[0] is the one without forceBind. It starts at
    // its own x of 30 and moves as far as the point does: 30 + (50 - 10) = 70. The other is put on
    // the point itself, at 50, and bindW fits its width to the point's w of 30.
    const auto loose = made.at(0);
    const auto tight = made.at(1);
    nextFrames(host, 1);
    EXPECT_EQ(loose->x(), 70);
    EXPECT_EQ(tight->x(), 50);
    EXPECT_EQ(tight->scaleX(), 1.5);

    // Frame 3 has no tip. With bindDispose this ends the tight aura; the loose one goes on
    // looping.
    nextFrames(host, 1);
    EXPECT_EQ(loose->getCurrLabel(), "循环");
    EXPECT_EQ(tight->getCurrLabel(), "销毁");
}

TEST_F(ClipEffects, AnAreaShowsTheAnimationThatItNames) {
    provideLibrary("a_b", "effect",
                   ClipLibrary("a_b").picture("p", 50, 50).clip("c", ClipRecord().layer({keyframe("p")})));
    const auto area = [](std::string_view id) {
        return Value::record({{"id", id}, {"x", 0}, {"y", 5}, {"w", 101}, {"h", 20}, {"xr", true}});
    };
    // Two of the four can show at first: lib:a_b_c, which is cut at its last underscore into
    // library a_b and clip c, and the plain spark. The others name a library that is not loaded
    // and a clip that does not exist yet.
    const Value areas =
        Value::list({area("lib:a_b_c"), area("lib:unloaded_spark"), area("skeleton_late"), area("spark")});
    const auto scene =
        clipOf(ClipRecord().layer({keyframe("")}).at("areaObject", 0, areas), {.isInSkeleton = true});
    EXPECT_EQ(scene->numChildren(), 2);
    const auto shown = scene->getChildByName("lib:a_b_c");
    // The clip stands in the middle of the area's lower edge: half of 101, cut to 50, and 5 + 20 =
    // 25. Its width goes from 50 to 101, a scale of 2.02, which xr mirrors.
    EXPECT_EQ(shown->position(), (Point{50, 25}));
    EXPECT_DOUBLE_EQ(shown->scaleX(), -2.02);

    library.clip("late", ClipRecord().layer({keyframe("a")}));
    // A flush renews the clip of the id given and leaves the others: late appears, while the clip
    // of a_b_c is the same object as before. Flushing that one replaces it, so the count stays at
    // 3.
    scene->flushAreaClip("skeleton_late");
    EXPECT_TRUE(scene->getChildByName("skeleton_late"));
    EXPECT_EQ(scene->getChildByName("lib:a_b_c"), shown);
    scene->flushAreaClip("lib:a_b_c");
    EXPECT_TRUE(shown->isDisposed());
    EXPECT_EQ(scene->numChildren(), 3);
}

TEST_F(ClipEffects, BoundDisplaysKeepTheirOffsetAndDepthAndGoWithTheClip) {
    const auto host = hostOf(hostRecord());
    const auto above = make<Sprite>();
    const auto behind = make<Sprite>();
    const auto other = root->addNew<Sprite>();
    host->bindDisplay(above, Point{9, 9});
    // Binding again replaces the offset instead of adding to it: 400 - 80 = 320, not 329.
    host->bindDisplay(above, Point{0, -80});
    // The two flags put this display under the host and leave its position alone, so it takes
    // neither the offset nor the movement.
    host->bindDisplay(behind, Point{1, 1}, true, true);
    host->setPosition(300, 400);
    EXPECT_EQ(above->position(), (Point{300, 320}));
    EXPECT_EQ(behind->position(), Point());
    EXPECT_THAT(root->children(), ElementsAre(behind, host, above, other));

    // Once unbound, a display stays on the root when the host goes.
    host->removeBindDisplay(behind);
    host->dispose();
    EXPECT_THAT(root->children(), ElementsAre(behind, other));
}

TEST_F(ClipEffects, NothingComesBetweenAClipAndItsBoundDisplay) {
    const auto low = root->addNew<Sprite>();
    const auto host = hostOf(hostRecord());
    const auto high = root->addNew<Sprite>();
    const auto bound = make<Sprite>();
    // Each turn changes the side, so the display is moved past the host in both directions. The
    // sprites low and high show that it lands right beside the host and not at an end of the list.
    for (const bool isBehind : {true, false, true}) {
        host->bindDisplay(bound, {}, isBehind);
        if (isBehind) {
            EXPECT_THAT(root->children(), ElementsAre(low, bound, host, high));
        } else {
            EXPECT_THAT(root->children(), ElementsAre(low, host, bound, high));
        }
    }
}

TEST_F(ClipEffects, AmbientSoundPointsAreHandedOverEachTimeTheirFrameShows) {
    const auto host = hostOf(hostRecord().at("aroundSound", 5, Value::list({Value::record()})));
    listen(host, {ZClip::EVENT_ADD_AROUND_SOUND});
    // The label begins in frame 5, so the points are shown here, but without a receiver for them
    // no event is sent.
    host->gotoPlayLabel("rest");
    EXPECT_EQ(heard.size(), 0);

    int handed = 0;
    Util::addAroundSound = [&](const Value& points, const Ref<ZClip>& clip) {
        handed += clip == host ? points.size() : 0;
    };
    // The label has frames 5 and 6, so the four steps show 6, 5, 6 and 5, and the single point is
    // handed over twice.
    nextFrames(host, 4);
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(heard.size(), 2);
}

class ClipParticles : public ClipEffects {
public:
    // Shows the item in frames 1 and 2 and stops in frame 3, which has neither the item nor the
    // tip. The fields given override the defaults. The particles live for 5000, so the systems are
    // still there to be counted.
    Ref<ZClip> emitting(Key kind, Fields fields) {
        const Value item = Value::record({{"id", "dust"},
                                          {"x", 10},
                                          {"y", 0},
                                          {"num", 1},
                                          {"textures", "a"},
                                          {"lmin", 5000},
                                          {"lmax", 5000}});
        for (const Field& field : fields) item.set(field.key, field.value);
        const Value byFrame = Value::record({{"1", Value::list({item})}, {"2", Value::list({item})}});
        const Value tip = Value::record({{"tip", Value::record({{"x", 7}, {"y", 8}})}});
        const auto host = hostOf(hostRecord()
                                     .set("frameInfo", Value::record({{kind, byFrame}}))
                                     .at("effectMoveInfo", 1, tip)
                                     .at("effectMoveInfo", 2, tip));
        host->setX(100);
        host->gotoPlayLabel("act");
        nextFrames(host, 2);
        host->stop();
        return host;
    }
    // Looks at direct children, so a system inside a host does not count for the root.
    static int systemsIn(const Ref<Sprite>& container) {
        return std::ranges::count_if(container->children(),
                                     [](const auto& child) { return !!child.template as<ZParticle>(); });
    }
};

TEST_F(ClipParticles, ASystemStaysInsideOrLeavesForTheParent) {
    const auto host = emitting("peo", {});
    EXPECT_EQ(systemsIn(host), 1);
    EXPECT_EQ(systemsIn(emitting("peo", {{"split", true}})), 0);
    // Both come from the split item, one for each of its two frames. The system of the first host
    // is inside that host.
    EXPECT_EQ(systemsIn(root), 2);

    // With fld and flm one system serves both frames, so the root gains one and not two. It keeps
    // the item's x of 10 from the clip: 300 + 10 = 310 after the move.
    const auto leader =
        emitting("peo", {{"split", true}, {"fld", true}, {"flm", true}, {"checkFloor", true}});
    EXPECT_EQ(systemsIn(root), 3);
    const auto follower = leader->getParticleByName("dust");
    EXPECT_EQ(follower->floorY, 0);
    leader->setX(300);
    advance(40);
    EXPECT_EQ(follower->x(), 310);

    // With particles switched off nothing is emitted, but an item with uattackShow is still kept
    // on the host.
    Util::setIsShowParticle(false);
    EXPECT_EQ(systemsIn(emitting("peo", {})), 0);
    EXPECT_EQ(emitting("peo", {{"uattackShow", true}})->uattackP["id"], "dust");
}

TEST_F(ClipParticles, ABoundStreamBurstsInEachFrameWithItsPointAndLeavesNothingBehind) {
    const auto host = emitting("peo", {{"bind", "tip"}});
    // These are the stream and one burst for each of the two frames that have the tip. The topmost
    // stands at the tip and not at the item's x of 10.
    EXPECT_EQ(systemsIn(host), 3);
    EXPECT_EQ(host->childrenFromTop().front()->position(), (Point{7, 8}));
    // This outlasts the 5000 that the particles live, so the bursts are gone and the stream
    // remains.
    advance(5100);
    EXPECT_EQ(systemsIn(host), 1);
}

TEST_F(ClipParticles, AMovementItemKeepsOneSystemBesideTheClip) {
    const auto host = emitting("peo", {{"fmove", true}});
    EXPECT_EQ(systemsIn(root), 0);
    // Showing the frames has emitted nothing: the item waits for the clip to move. The three moves
    // then share one system.
    for (int step = 1; step <= 3; ++step) {
        host->setY(step);
        advance(50);
    }
    EXPECT_EQ(systemsIn(root), 1);

    // Child 0 is the host, so child 1 is the system. After the cancel a further move must not make
    // a new one.
    root->getChildAt(1)->removeFromParent(true);
    host->cancelMoveParticle();
    host->setY(9);
    advance(50);
    EXPECT_EQ(systemsIn(root), 0);
}

TEST_F(ClipParticles, AnEmitterIsMadeOnceAndPlacedByItsItem) {
    const auto host = emitting("peo2", {{"libName", "smoke"}, {"s", 2}, {"r", 90}, {"fh", true}});
    // The host's own picture and one emitter, although two frames hold the item.
    EXPECT_EQ(host->numChildren(), 2);
    EXPECT_TRUE(host->isInEmitter());
    const auto emitter = host->childAs<ZEmitterSystem>("dust");
    // The scale of 2 is negated by fh, and r is given in degrees.
    EXPECT_EQ(emitter->scaleX(), -2);
    EXPECT_DOUBLE_EQ(emitter->rotation(), kPi / 2);
}

TEST_F(ClipEffects, RootMotionComesAtTheClipsScale) {
    const auto clip = clipOf(hostRecord(), {.scale = 2});
    clip->mcObj()["frameLayer"][3].set("fmo", Value::record({{"x", 4}, {"y", -1}, {"moveType", 1}}));
    std::vector<Value> moves;
    const Function note = [&](const Value& move, int tag) { moves.push_back(tag == 7 ? move : Value()); };
    // The callback also runs for frame 2, with null, as no move is set there. Frame 3 is asked for
    // twice and has to give the same object, scaled once from (4, -1) to (8, -2); scaling it again
    // would give (16, -4).
    for (const int frame : {2, 3, 3}) clip->getFrameMoveObj(frame, note, {7});
    EXPECT_TRUE(moves.at(0).isNull());
    EXPECT_EQ(fromValue<Point>(moves.at(1)), (Point{8, -2}));
    EXPECT_TRUE(moves[1].same(moves.at(2)));
}

}  // namespace
}  // namespace quorin::test
