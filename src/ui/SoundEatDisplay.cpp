/*
 * Runs a rhythm game in which notes fall in two columns towards a line and taps turn them into a
 * score that heals the player. show builds the screen and the notes and then waits for eatStart,
 * which starts the music and the per-frame advanceTime. That moves contSP, the container of all
 * notes, and refreshes checkArr, the notes a tap may hit. touchBeginLogic rates each tap, end
 * turns the score into health, and endFin reports back later. In the tutorial checkTutorial pauses
 * the fall, ydTouchHandle resumes it, and ydAlertRet starts the game over.
 */
#include "ui/SoundEatDisplay.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/mission/MissionLogic.h"
#include "logic/service/CookLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin {

namespace {

using C = SoundEatDisplay;

const auto kClass = defineClass<C, Sprite>("ui.SoundEatDisplay")
                        .field("score", &C::score)
                        .field("isShowing", &C::isShowing)
                        .field("initY", &C::initY)
                        .field("speed", &C::speed)
                        .field("ydIndex", &C::ydIndex)
                        .field("isStartNewYD", &C::isStartNewYD)
                        .field("contSP", &C::contSP)
                        .method("eatStart", &C::eatStart);

constexpr std::string_view kScreen = "UIEat";
constexpr std::string_view kGuide = "竞技场驯服引导";
constexpr std::string_view kMusicLib = "吃饭节拍";
constexpr std::string_view kMusic = "吃饭节拍";
constexpr std::string_view kChime = "叮";
constexpr double kChimeVolume = 3;
constexpr std::string_view kDrink = "喝酒";
constexpr std::string_view kMeat = "吃肉";
constexpr std::string_view kChoke = "噎着";
constexpr std::string_view kNothingTakenIn = "这顿没吃好，什么也没补上。";
constexpr std::string_view kLeftButton = "按钮左_btn_弹动";
constexpr std::string_view kRightButton = "按钮右_btn_弹动";
constexpr uint32_t kMeatTint = 0xFFCC00;
constexpr uint32_t kDrinkTint = 0x33CCFF;
/// The fall of one rendered frame, in design units: a note reaches the line `time` ms after the music starts.
constexpr double kFrameFall = 16.6393;
// This and the next are distances from the line in design units; takeLayout scales them to the
// screen.
constexpr double kPerfect = 30;
constexpr double kGood = 150;
constexpr double kGoodShare = 0.8;
constexpr double kMissShare = 0.3;
/// The two halves of a row's levels count as even when they differ by less than this, times 300.
constexpr double kLevelScale = 300;
constexpr int kEvenGap = 500;
/// The game ends this far below its last note, as a multiple of the notes' span.
constexpr double kEndSpan = 1.5;
constexpr double kCameraZoom = 1.8;
constexpr double kMusicFadeMs = 2000;
constexpr double kFadeSeconds = 1;
constexpr double kEndDelayMs = 3000;
constexpr double kRatingSeconds = 1;
constexpr double kRatingRise = 300;
constexpr double kRatingRiseSeconds = 0.5;
constexpr double kRatingStart = 0.1;
constexpr double kHitScale = 5;
constexpr double kHitSeconds = 0.2;
constexpr double kScoreSlack = 1e-9;
/// Up to half as much again as the maximum health.
constexpr double kOverheal = 0.5;

/// The tutorial stops a note within this many pixels of the line, unscaled.
constexpr double kYDWindow = 10;
constexpr int kYDSteps = 3;
constexpr double kYDHitScale = 2;
constexpr double kYDAlertDelayMs = 200;
constexpr double kMissSeconds = 1;
constexpr std::string_view kYDMission = "吃饭新手引导";

struct Step {
    std::string_view tip;
    std::string_view button;
    std::string_view text;
};

constexpr Step kSteps[kYDSteps] = {
    {"引导文字左", kLeftButton,
     "杯子图标只有下落到这个范围内点击叉子图标才能完成喝水的动作，否则提前或错后点击人物都会被呛到"},
    {"引导文字左", kLeftButton,
     "这个时候点击，记住一定不要提前也不要延后，要正好图标落在这个方格子的时候点击才算成功"},
    {"引导文字右", kRightButton, "当肉的图标落下来进入范围内的时候，要点击右面的叉子才可以"},
};

constexpr std::string_view kYDAlertText =
    "吃饭的小游戏就是这样玩儿了，记住不要提前点也不要错过，最后音乐结束的时候会结算成绩来判断加恢复多少血量，"
    "最多可以恢复到150%哦,那我们开始试试吧（点击取消重新再引导一次）";

/// Plays the label unless it is already playing.
void playOnce(const Ref<ZGameSprite>& actor, std::string_view label) {
    if (actor && actor->getCurrLabel() != label) actor->gotoPlayLabel(std::string(label));
}

// Restarts the label even while it is playing, so that each tap shows its own bite, drink or
// choke.
void play(const Ref<ZGameSprite>& actor, std::string_view label) {
    if (actor) actor->gotoPlayLabel(std::string(label));
}

/// Takes an image out of its screen to the root, where it keeps its place, turning about its centre.
void liftOut(const Ref<Image>& image) {
    // Taken while the image still has its parent, whose transformation is part of the result and
    // is lost on removal.
    const Matrix onRoot = image->getTransformationMatrix(Util::root());
    image->removeFromParent();
    image->setTransformationMatrix(onRoot);
    // A pivot is given in the image's own unscaled units: a width of 120 at a scale of 1.5 is 80
    // unscaled, so px is 40.
    const double px = toInt(image->width() / image->scaleX() / 2);
    const double py = toInt(image->height() / image->scaleY() / 2);
    const Point centre = onRoot.transformPoint({px, py});
    // Moving the pivot alone would shift the picture, so the position moves to the same centre
    // point.
    image->setPivot(px, py);
    image->setPosition(centre.x, centre.y);
}

}  // namespace

SoundEatDisplay::SoundEatDisplay() = default;

void SoundEatDisplay::construct() {
    // A distance per frame, not per second. Note offsets are scaled by the same powerScale, so the
    // time a note needs to reach the line does not depend on the screen size.
    speed = kFrameFall * Util::powerScale;
    contSP = make<Sprite>();
    // Notes must not catch touches meant for the invisible quad q, which takes them for the whole
    // stage.
    contSP->setTouchable(false);
    addChild(contSP);
    q = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    q->setAlpha(0);
    q->addEventListener(TouchEvent::TOUCH, bind(&SoundEatDisplay::touchHandle));
    isStartNewYD = MissionLogic::getInstance()->getMissionType(kYDMission) == -2;
    // The tutorial has a quad of its own; as long as that one has a parent, touchHandle ignores
    // the start of a touch and leaves it to ydTouchHandle.
    if (isStartNewYD) {
        ydQuad = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        ydQuad->setAlpha(0);
        ydQuad->addEventListener(TouchEvent::TOUCH, bind(&SoundEatDisplay::ydTouchHandle));
    }
}

Ref<ZGameSprite> SoundEatDisplay::player() {
    return RoleInfo::getInstance()->user();
}

Ref<ZGameSprite> SoundEatDisplay::innkeeper() {
    // The innkeeper is whoever the current talk record names under "d". Without a talk the result
    // is null, which play and playOnce accept.
    const auto talk = ShowTalkLogic::instance;
    if (!talk || !talk->currTalkObj.isRecord()) return nullptr;
    return talk->currTalkObj.opt("d").as<ZGameSprite>();
}

// Set-up.

void SoundEatDisplay::show(const Value& notes) {
    // isShowing stays true until endFin, so a call during the closing delay does nothing either.
    // ydAlertRet has to reset it before it restarts the game.
    if (isShowing || isDisposed()) return;
    isShowing = true;
    isEnded_ = false;
    jarr = notes.isList() ? notes : Value::list();
    buildScreen();
    // takeLayout and makeNotes read both images without a check, so neither may run when one is
    // missing.
    if (!drink_ || !meat_) return cannotShow();
    takeLayout();

    // A note's y is relative to contSP. With the container at the line, a note at offset 0 is on
    // the line and later ones wait above it.
    contSP->setY(initY);
    // Notes left from a round that the tutorial broke off go before new ones are made.
    for (const auto& old : contSP->children()) Util::disposeDisplay(old);
    q->setWidth(Util::stageW);
    q->setHeight(Util::stageH);
    // No tap counts until eatStart turns touch on again.
    setTouchable(false);

    if (const auto hero = player()) {
        hero->noAutoCameraP = true;
        hero->cameraPY = -hero->height() * 0.5;
        hero->defaultWait = "吃待机";
        hero->gotoPlayLabel("吃待机");
    }
    const int count = jarr.size();
    // All notes together are worth 100, so 40 notes give 2.5 each. An empty list gives 0, and as
    // checkH is then 0 too, the first frame ends the game.
    oneScore = count > 0 ? 100.0 / count : 0;
    score = 0;
    // isMeat balances even rows by these counts, so they must be 0 before makeNotes.
    ln = 0;
    rn = 0;
    makeNotes();

    addChild(q);
    Util::root()->addChild(Ref<SoundEatDisplay>(this));
    if (isStartNewYD && ydQuad) Util::root()->addChild(ydQuad);
    if (const auto host = innkeeper()) {
        // Her wave starts the beat. After the lesson she may still be in the cheer that its closing alert cut
        // short, which would hold the wave back and leave the meal that follows deaf to every tap.
        host->isHoleMovie = false;
        host->gotoPlayLabel("开始");
    }
    // Scripts get the start function here; until one calls it, the notes stand still and no music
    // plays.
    ExecZScript::gobj().set("eatStart", bind(&SoundEatDisplay::eatStart));
}

void SoundEatDisplay::cannotShow() {
    Log::debug("UIEat: the screen or its images 酒 and 肉 are missing; the meal is not served", Log::ERROR);
    // Lets a later show try again, and what was built so far is thrown away below so that
    // buildScreen starts afresh.
    isShowing = false;
    for (const auto& shown :
         {ui_.as<DisplayObject>(), drink_.as<DisplayObject>(), meat_.as<DisplayObject>()}) {
        if (shown) Util::disposeDisplay(shown);
    }
    ui_ = nullptr;
    drink_ = nullptr;
    meat_ = nullptr;
    if (const auto cook = CookLogic::instance) cook->serveNothing();
}

void SoundEatDisplay::buildScreen() {
    if (!ui_ || ui_->isDisposed()) {
        const Value lib = ZAssetManager::getInstance()->getLibObj(std::string(kScreen));
        if (!lib) return;
        ui_ = make<ZUI>(lib);
        ui_->setTouchable(false);
        Util::root()->addChild(ui_);
        // The old images belonged to the screen that is gone, and keeping them would hide that the
        // new one lacks its own.
        drink_ = nullptr;
        meat_ = nullptr;
    }
    ui_->setAlpha(1);
    for (auto [name, image] : {std::pair{"酒", &drink_}, std::pair{"肉", &meat_}}) {
        const auto found = ui_->optionalChild<Image>(name);
        // On a restart with the same screen the images have already been lifted out. They are not
        // found again, and the earlier drink_ and meat_ stay in use.
        if (!found) continue;
        liftOut(found);
        *image = found;
    }
}

void SoundEatDisplay::takeLayout() {
    // Measured once and kept, so that a restart uses the same columns and line.
    if (isLaidOut_) return;
    isLaidOut_ = true;
    checkX = std::floor(Util::stageW / 2);
    x1 = drink_->x();
    x2 = meat_->x();
    initY = meat_->y();
    showY = initY * 0.5;
    perfectNum = kPerfect * Util::powerScale;
    goodNum = kGood * Util::powerScale;
}

void SoundEatDisplay::makeNotes() {
    double previous = 0;
    double offset = 0;
    for (const Value& row : jarr.items()) {
        const bool meat = isMeat(row.opt("arr"));
        const Ref<Image>& source = meat ? meat_ : drink_;
        const auto note = make<Image>(source->texture());
        // readjustSize gets the unscaled size because the source's scale is applied separately
        // below.
        note->readjustSize(source->width() / source->scaleX(), source->height() / source->scaleY());
        note->name = meat ? kMeat : kDrink;
        note->setColor(meat ? kMeatTint : kDrinkTint);
        note->setTouchable(false);
        note->setBlendMode(BlendMode::ADD);
        note->setScaleX(source->scaleX());
        note->setScaleY(source->scaleY());
        note->setPivot(source->pivotX(), source->pivotY());
        note->setX(meat ? x2 : x1);
        // Counted after isMeat has chosen, so each row is judged by the notes before it.
        meat ? ++rn : ++ln;
        const double time = row.opt("time").toNumber();
        // The gaps add up to minus the note's time, scaled. Times of 500 and 1200 at a scale of 2
        // give offsets of -1000 and -2400, so contSP has to travel just that far to bring each
        // note to the line.
        offset -= (time - previous) * Util::powerScale;
        previous = time;
        note->setY(offset);
        contSP->addChild(note);
    }
    // With a last offset of -2400 the game ends once contSP passes 3600, unless the music ends
    // sooner.
    checkH = std::abs(offset) * kEndSpan;
}

bool SoundEatDisplay::isMeat(const Value& levels) const {
    // Without a list both sums stay 0 and the row counts as even. In a list of odd length the last
    // level is left out.
    const int half = levels.isList() ? levels.size() / 2 : 0;
    double a = 0;
    double b = 0;
    for (int i = 0; i < half; ++i) {
        a += levels[i].toNumber();
        b += levels[half + i].toNumber();
    }
    // Sums of 2 and 6 become 600 and 1800; the gap of 1200 is not even, and the second half is
    // louder, so the row is meat. Sums of 4 and 3 differ by only 300 and count as even.
    const int gap = std::abs(toInt(std::trunc(a * kLevelScale)) - toInt(std::trunc(b * kLevelScale)));
    // Rows that sound even share themselves out between the columns.
    if (gap < kEvenGap) return ln > rn;
    return a <= b;
}

// Playing.

void SoundEatDisplay::eatStart() {
    // A script holds this function and may call it after the game has closed.
    if (isDisposed() || !isShowing) return;
    if (const auto world = ZWorld::instance) world->cameraScale(kCameraZoom);
    PlaySound::modifyVolumeScaleByGroup("bg", 0, kMusicFadeMs);
    setTouchable(true);
    playMusic(0);
    // From here on the clock drives advanceTime, until end or dispose takes this display off it.
    AnimationClock::add(Ref<SoundEatDisplay>(this));
}

void SoundEatDisplay::playMusic(double position) {
    // Stopping the old channel first keeps two copies of the track from sounding at once. The
    // position lets the tutorial go on where it paused.
    if (channel) channel->stop();
    channel = Util::playSound(kMusic, std::string(kMusicLib),
                              {.position = position, .finRet = bind(&SoundEatDisplay::soundComplete)});
}

void SoundEatDisplay::soundComplete() {
    // The music's end and the fall past checkH can both end the game; end ignores whichever comes
    // second.
    if (isShowing) end();
}

void SoundEatDisplay::advanceTime(double) {
    guardQuietly([&] {
        // Rebuilt on each step, so a tap is judged against the positions of the latest frame.
        checkArr.clear();
        if (!isShowing) return;
        // The passed time is ignored: one call is one frame's fall for all notes at once.
        contSP->setY(contSP->y() + speed);
        if (contSP->y() > checkH) return end();

        const auto notes = contSP->children();
        for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
            const auto note = it->as<Image>();
            if (!note) continue;
            const double y = note->y() + contSP->y();
            // Notes that are hit leave contSP, so its first child is the earliest note still to
            // come, and only that one can stop the tutorial.
            if (isStartNewYD && note == notes.front()) checkTutorial(note, y);
            // With the line at 800 and showY at 400, a note at 200 has alpha 0.5 and cannot be
            // hit, and one at 600 is solid and can. At 900 it is 100 past the line and back to
            // 0.5, and at a scale of 1 it can be hit until it is 150 past.
            if (y < 0) {
                note->setAlpha(0);
            } else if (y > initY) {
                const double past = y - initY;
                note->setAlpha(1 - std::min(1.0, past / (showY * 0.5)));
                if (past < goodNum) checkArr.push_back(note);
            } else if (y > showY) {
                note->setAlpha(1);
                checkArr.push_back(note);
            } else {
                note->setAlpha(y / showY);
            }
        }
    });
}

void SoundEatDisplay::touchHandle(const Event& event) {
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    // Handled before the check for a new touch, so a button is let go even when no tap begins.
    if (touchEvent.getTouch(q, TouchPhase::ended)) releaseButtons();
    const auto began = touchEvent.getTouch(q, TouchPhase::began);
    if (!began || (isStartNewYD && ydQuad && ydQuad->parent())) return;
    touchBeginLogic(began->global);
}

void SoundEatDisplay::releaseButtons() {
    if (!ui_) return;
    ButtonLogic::touchEnd(ui_->optionalChild<DisplayObject>(kLeftButton));
    ButtonLogic::touchEnd(ui_->optionalChild<DisplayObject>(kRightButton));
}

void SoundEatDisplay::touchBeginLogic(Point global) {
    if (!isShowing || isEnded_) return;
    if (ui_) {
        const auto left = ui_->optionalChild<DisplayObject>(kLeftButton);
        const auto right = ui_->optionalChild<DisplayObject>(kRightButton);
        if (left && ZHitCheck::checkHitDisplay(left, global)) {
            ButtonLogic::touchDown(left);
        } else if (right && ZHitCheck::checkHitDisplay(right, global)) {
            ButtonLogic::touchDown(right);
        }
    }
    // The half of the screen decides the column, not the button: a tap beside the buttons counts
    // as well, and the buttons above only get their pressed look.
    const std::string_view side = global.x < checkX ? kDrink : kMeat;

    Ref<Image> nearest;
    double distance = kNaN;
    const auto notes = contSP->children();
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto note = notes[i].as<Image>();
        if (!note || note->name != side || std::ranges::find(checkArr, note) == checkArr.end()) continue;
        // Positive above the line and negative below it. The smallest value wins, so the lowest
        // note is taken: of notes at 10 and -20 it is the one at -20.
        const double d = initY - (note->y() + contSP->y());
        if (std::isnan(distance) || d < distance) {
            distance = d;
            nearest = note;
        }
    }

    std::string_view rating;
    // At a scale of 1, a distance of 20 is perfect, 100 is good and 200 is a miss. A note past the
    // line has a negative distance and counts as perfect until it leaves checkArr.
    if (nearest && distance < perfectNum) {
        rating = "很爽";
        score += oneScore;
    } else if (nearest && distance < goodNum) {
        rating = "爽";
        score += kGoodShare * oneScore;
    } else {
        // The score may drop below 0 during play, and end raises it to 0. The missed note stays in
        // its column and can still be hit.
        score -= kMissShare * oneScore;
    }
    if (!rating.empty()) showRating(rating, nearest);

    // A good hit that is not perfect gets no reaction from the innkeeper.
    if (rating.empty()) {
        playOnce(innkeeper(), "失败");
    } else if (rating == "很爽") {
        playOnce(innkeeper(), "成功");
    }
    play(player(), rating.empty() ? kChoke : side);
}

void SoundEatDisplay::showRating(std::string_view rating, const Ref<Image>& note) {
    if (ui_) {
        const std::string icon = note->name == kMeat ? "肉ICO" : "酒ICO";
        if (const auto clip = ui_->optionalChild<ZClip>(icon)) clip->gotoPlayLabel("成功");
    }
    const Value lib = ZAssetManager::getInstance()->getLibObj(std::string(kScreen));
    const std::string ratingClip(rating);
    // A library without the rating clip skips only that picture; the note below still bursts.
    if (lib && Util::getMcObject(lib, Key(ratingClip))) {
        const auto shown = make<ZClip>(lib, ratingClip);
        shown->setScale(kRatingStart);
        const double side = Util::getRandom() < 0.5 ? -1 : 1;
        // On a stage of 1280 by 720 this gives x between 512 and 768 and y between 72 and 144.
        shown->setPosition(std::floor(Util::stageW / 2) + side * Util::stageW * 0.1 * Util::getRandom(),
                           Util::stageH * 0.1 * (1 + Util::getRandom()));
        addChild(shown);
        shown->play();
        const double rise = kRatingRise * Util::powerScale;
        Tween::to(shown, kRatingSeconds, {{"scale", 1}},
                  {.transition = "easeOutBounce",
                   .onComplete = Function([shown, rise] {
                       Tween::to(shown, kRatingRiseSeconds, {{"y", shown->y() - rise}, {"alpha", 0}},
                                 {.transition = "easeOut",
                                  .onComplete = Function([shown] { Util::disposeDisplay(shown); })});
                   })});
    }
    // The note leaves the column and bursts where it was hit.
    const Point at = contSP->localTo(Ref<SoundEatDisplay>(this), {note->x(), note->y()});
    // Leaving contSP is what marks a note as hit, since end counts the children that remain there
    // as missed.
    note->removeFromParent();
    note->setPosition(at.x, at.y);
    note->setAlpha(1);
    addChild(note);
    // Keeps checkArr to notes still in the column until the next frame rebuilds it.
    std::erase(checkArr, note);
    const Ref<Image> burst = note;
    Tween::to(note, kHitSeconds, {{"scale", kHitScale}, {"alpha", 0}},
              {.onComplete = Function([burst] { Util::disposeDisplay(burst); })});
}

// The end.

void SoundEatDisplay::end() {
    if (!isShowing || isEnded_) return;
    isEnded_ = true;
    const int missed = contSP->numChildren();
    Log::debug(fmt::format("错过了:{}", missed), Log::TIP);
    // With 10 notes worth 10 each, eight perfect hits make 80, and the two notes left over cost 3
    // each, which leaves 74.
    score -= missed * oneScore * kMissShare;
    // The shares of a note add up to a hair under the whole: a perfect game is still worth 100.
    score = std::floor(std::max(0.0, score) + kScoreSlack);
    Log::debug(fmt::format("分数:{}", score), Log::TIP);
    Util::saveSDK("eatScore", Value::record({{"score", fmt::format("s:{}%", score)},
                                             {"passNum", fmt::format("p:{}", missed)}}));

    const auto hero = player();
    if (hero) {
        // Kept to tell the health really gained, which need not equal the amount asked for.
        const double before = hero->hp;
        // With a maximum of 200 and 100 left, a score of 100 asks for 100 + 100 and so reaches
        // 300, and a score of 50 asks for 100.
        const double heal = (hero->maxHP - hero->hp + hero->maxHP * kOverheal) * score / 100;
        if (heal > 0) hero->modifyHP(heal, {}, kNaN, {}, true);
        tellMeal(hero->hp - before);
    }
    Util::playSound(kChime, std::string(kMusicLib), {.volume = kChimeVolume});
    PlaySound::outGroup("吃", 0);
    if (const auto world = ZWorld::instance) world->cameraScale(1);
    play(hero, "胜利");
    play(innkeeper(), "高兴");

    for (const auto& note : contSP->children()) Util::disposeDisplay(note);
    AnimationClock::remove(Ref<SoundEatDisplay>(this));
    setTouchable(false);
    if (const auto stage = ShowCurrScriptLogic::instance; stage && hero) {
        // Saved after the healing, so that the record holds the new health.
        stage->saveFightObj(hero);
        stage->saveCurrGameStageInfo();
    }
    if (ui_) {
        // The tween holds its own reference. ui_ still points to the screen, and buildScreen makes
        // a new one once it finds this one disposed.
        const Ref<ZUI> screen = ui_;
        Tween::to(screen, kFadeSeconds, {{"alpha", 0}},
                  {.onComplete = Function([screen] { Util::disposeDisplay(screen); })});
    }
    for (const auto& image : {drink_, meat_}) {
        if (image) Util::disposeDisplay(image);
    }
    drink_ = nullptr;
    meat_ = nullptr;
    // isShowing stays true during this delay, while isEnded_ already keeps taps and a second end
    // out.
    ZSetTimeout::setTimeout(bind(&SoundEatDisplay::endFin), kEndDelayMs);
}

// The game shows no result of its own, so the paid meal says what it did, a meal that healed nothing too.
void SoundEatDisplay::tellMeal(double healed) {
    // A gain below one whole point is told as nothing gained.
    const int points = toInt(std::floor(healed));
    Util::showTip(points > 0 ? fmt::format("这顿吃得痛快，恢复了{}点生命。", points)
                             : std::string(kNothingTakenIn));
}

void SoundEatDisplay::endFin() {
    isShowing = false;
    PlaySound::modifyVolumeScaleByGroup("bg", 1, kMusicFadeMs);
    if (const auto cook = CookLogic::instance) cook->eatFin();
}

// The tutorial.

void SoundEatDisplay::checkTutorial(const Ref<Image>& note, double y) {
    // A tip on the screen means that a step is already waiting for its tap.
    if (ydIndex >= kYDSteps || tipZM) return;
    // A tall screen moves a note by more than the window in one frame: the frame that crosses the line stops
    // it too.
    const bool isNear = std::abs(y - initY) < kYDWindow;
    // With the line at 800 and a speed of 33, a note at 815 is outside the window, but it stood at
    // 782 a frame ago, so it has just crossed.
    const bool isCrossing = y - speed < initY && y >= initY;
    if (!isNear && !isCrossing) return;

    Util::pauseAll(true);
    if (channel) {
        // Read before the stop, because ydTouchHandle resumes the music from this position.
        stopSoundTime = channel->position();
        channel->stop();
        channel = nullptr;
    }
    const Step& step = kSteps[ydIndex];
    const Value guide = ZAssetManager::getInstance()->getLibObj(std::string(kGuide));
    const Point at = note->localTo(Util::root(), {note->pivotX(), note->pivotY()});
    tipZM = make<ZClip>(guide, std::string(step.tip));
    tipZM->setPosition(at.x, at.y);
    setChildText(tipZM, "tip_txt", Value(Text(step.text)));
    Util::root()->addChild(tipZM);
    tipZM->play();
    clickD = ui_ ? ui_->optionalChild<DisplayObject>(step.button) : nullptr;
    tipZM2 = make<ZClip>(guide, "手势点击");
    if (clickD) {
        const Rect box = clickD->getBounds(Util::root());
        tipZM2->setPosition(box.center().x, box.center().y);
    }
    Util::root()->addChild(tipZM2);
    tipZM2->play();
    if (ydQuad) Util::root()->addChild(ydQuad);
}

void SoundEatDisplay::ydTouchHandle(const Event& event) {
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    // The tutorial's quad lies over the game's and takes the end of the tap that it passed on as a bite, so
    // it lets go of the pressed button too, which would else stay pressed for the rest of the meal.
    if (touchEvent.getTouch(ydQuad, TouchPhase::ended)) releaseButtons();
    const auto touch = touchEvent.getTouch(ydQuad, TouchPhase::began);
    if (!touch || !tipZM) return;
    // A tap off the button only shows the error mark. The game stays paused and the same step goes
    // on waiting.
    if (!clickD || !ZHitCheck::checkHitDisplay(clickD, touch->global, kYDHitScale)) return missMark();

    ++ydIndex;
    // Clearing tipZM also opens checkTutorial for the next step, which ydIndex already names.
    Util::disposeDisplay(std::exchange(tipZM, nullptr));
    Util::disposeDisplay(std::exchange(tipZM2, nullptr));
    Util::pauseAll(false);
    playMusic(stopSoundTime);
    // The same tap is then played as a real one. If it hits the waiting note, that note leaves the
    // column and the next one becomes the first child, which checkTutorial watches.
    touchBeginLogic(touch->global);
    if (ydIndex >= kYDSteps) ZSetTimeout::setTimeout(bind(&SoundEatDisplay::ydAlert), kYDAlertDelayMs);
}

void SoundEatDisplay::missMark() {
    const Value guide = ZAssetManager::getInstance()->getLibObj(std::string(kGuide));
    const auto mark = make<ZClip>(guide, "错误提示");
    mark->setPosition(tipZM2 ? tipZM2->x() : 0, tipZM2 ? tipZM2->y() : 0);
    Util::root()->addChild(mark);
    Tween::to(mark, kMissSeconds, {{"scale", 0}, {"alpha", 0}},
              {.transition = "easeOut", .onComplete = Function([mark] { Util::disposeDisplay(mark); })});
}

void SoundEatDisplay::ydAlert() {
    // The timer may fire after the display was disposed or the game closed.
    if (isDisposed() || !isShowing) return;
    Util::pauseAll(true);
    if (channel) {
        channel->stop();
        channel = nullptr;
    }
    ZAlert::show(Value(Text(kYDAlertText)), ZAlert::OK | ZAlert::CANCEL, bind(&SoundEatDisplay::ydAlertRet));
}

void SoundEatDisplay::ydAlertRet(int pressed) {
    Util::pauseAll(false);
    if (pressed == ZAlert::OK) {
        // show adds ydQuad only while it exists and isStartNewYD is set, so the next round takes
        // its taps through q.
        if (ydQuad) Util::disposeDisplay(std::exchange(ydQuad, nullptr));
        isStartNewYD = false;
        MissionLogic::getInstance()->addMission(kYDMission);
    } else {
        // The flag and the quad stay, so show begins the lesson again at its first step.
        ydIndex = 0;
    }
    // The game starts again from the beginning, on the same notes.
    for (const auto& note : children()) {
        // show uses contSP and q again; the other children are rating clips and notes caught in
        // mid-burst.
        if (note != contSP && note != q) Util::disposeDisplay(note);
    }
    // show returns at once while this is true.
    isShowing = false;
    show(jarr);
}

void SoundEatDisplay::dispose() {
    if (isDisposed()) return;
    // No frame may reach advanceTime once the members below are gone.
    AnimationClock::remove(Ref<SoundEatDisplay>(this));
    if (channel) channel->stop();
    channel = nullptr;
    // The screen, the tips and the tutorial quad hang on the root, not on this display, so
    // disposing of the Sprite alone would leave them behind.
    for (const auto& shown : {ydQuad.as<DisplayObject>(), tipZM.as<DisplayObject>(),
                              tipZM2.as<DisplayObject>(), q.as<DisplayObject>(), ui_.as<DisplayObject>(),
                              drink_.as<DisplayObject>(), meat_.as<DisplayObject>()}) {
        if (shown) Util::disposeDisplay(shown);
    }
    ydQuad = nullptr;
    tipZM = nullptr;
    tipZM2 = nullptr;
    ui_ = nullptr;
    drink_ = nullptr;
    meat_ = nullptr;
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
