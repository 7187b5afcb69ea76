#include <gmock/gmock.h>

#include "game/plugin/story/SubtitlesLogic.h"
#include "game/ui/ZUI.h"
#include "game/world/WorldFixture.h"
#include "support/engine/Clips.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

constexpr int kFrames = 10;

class SubtitlesTest : public WorldTest {
public:
    SubtitlesTest() {
        makeWorld();
        hero = watchman(100);
        world->addFollowCameraDisplay(hero);
    }

    /// A strip of ten frames, each showing its own caption picture.
    Ref<ZUI> strip() {
        ClipLibrary library("字幕");
        ClipRecord record(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) library.picture(Key(captionName(frame)));
        Value frames = Value::list();
        for (int frame = 0; frame < kFrames; ++frame) frames.push(keyframe(captionName(frame)));
        record.set("layers", Value::list({frames}));
        const auto ui = root->addNew<ZUI>(Value(library.clip("root", record)));
        ui->stop();
        return ui;
    }

    static std::string captionName(int frame) { return "字幕" + std::to_string(frame); }

    /// Puts the hero at that share of the scene's width, a frame later than its last move so that the
    /// move is reported.
    void walkTo(double share) {
        advanceFrames(1);
        hero->setX(share * world->contentWidth());
    }

    Ref<BasicPerson> hero;
};

TEST_F(SubtitlesTest, ShowsTheFrameOfTheHerosShareOfTheScene) {
    const auto ui = strip();
    SubtitlesLogic::getInstance()->show(ui, SubtitlesLogic::kPictureMode);
    const struct {
        double share;
        int frame;
    } cases[] = {{0.25, 2}, {0, 0}, {-0.5, 0}, {0.999, 9}, {1, 9}, {3, 9}, {0.5, 5}};
    for (const auto& c : cases) {
        walkTo(c.share);
        EXPECT_EQ(ui->currentFrame(), c.frame) << c.share;
    }
    // The picture mode fades the strip in once and then only follows.
    advance(600);
    EXPECT_EQ(ui->alpha(), 1);
}

TEST_F(SubtitlesTest, CaptionsRiseOutAndTheNewestFadesIn) {
    const auto ui = strip();
    walkTo(0.05);
    SubtitlesLogic::getInstance()->show(ui, SubtitlesLogic::kCaptionMode);
    EXPECT_EQ(ui->alpha(), 0);
    advance(1100);
    EXPECT_EQ(ui->alpha(), 1);
    EXPECT_EQ(ui->y(), 0);
    EXPECT_EQ(ui->currentFrame(), 0);

    // Within one frame's span nothing moves.
    walkTo(0.08);
    advance(100);
    EXPECT_EQ(ui->alpha(), 1);
    EXPECT_EQ(ui->y(), 0);

    walkTo(0.35);
    advance(200);
    EXPECT_LT(ui->alpha(), 1);
    EXPECT_LT(ui->y(), 0);
    walkTo(0.75);
    advance(1100);
    EXPECT_EQ(ui->currentFrame(), 7);
    EXPECT_EQ(ui->alpha(), 1);
    EXPECT_EQ(ui->y(), 0);
}

TEST_F(SubtitlesTest, WithoutAFollowedActorTheStripStaysAsBuilt) {
    world->removeAllFollowCameraDisplay();
    const auto ui = strip();
    SubtitlesLogic::getInstance()->show(ui, SubtitlesLogic::kCaptionMode);
    walkTo(0.5);
    advance(1100);
    EXPECT_EQ(ui->alpha(), 1);
    EXPECT_EQ(ui->currentFrame(), 0);
}

TEST_F(SubtitlesTest, ADisposedStripIsNoLongerFollowed) {
    const auto ui = strip();
    SubtitlesLogic::getInstance()->show(ui, SubtitlesLogic::kPictureMode);
    walkTo(0.25);
    ui->dispose();
    walkTo(0.75);
    advance(1100);
    EXPECT_EQ(ui->currentFrame(), 2);
    EXPECT_FALSE(SubtitlesLogic::instance->ui);

    // A new strip replaces the old one.
    const auto next = strip();
    SubtitlesLogic::getInstance()->show(next, SubtitlesLogic::kPictureMode);
    EXPECT_EQ(next->currentFrame(), 7);
}

}  // namespace
}  // namespace quorin::test
