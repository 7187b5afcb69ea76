#include "game/talk/LargeTalk2.h"

#include "game/input/ZContral.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/SpeechBox.h"
#include "logic/talk/TalkSelectLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = LargeTalk2;

const auto kClass = defineClass<C, Sprite>("game.LargeTalk2")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("talkl", &C::talkl)
                        .field("talkr", &C::talkr)
                        .field("showTime", &C::showTime)
                        .method("show", &C::show, {{}, {}, {}})
                        .method("close", &C::close);

constexpr std::string_view kLayout = "UIHomeTalk.zmc";
constexpr std::string_view kRightBox = "right";
constexpr std::string_view kLeftSide = "1";
constexpr double kFadeSeconds = 0.6;
constexpr double kSideFadeSeconds = 0.3;
/// A line takes taps this long after its portrait came (game-clock ms).
constexpr double kTapAfterMs = 500;
/// After the tap that takes the next function, unless a new line comes first (game clock).
constexpr double kAutoCloseMs = 100;
constexpr int kEnterKey = 13;

bool isNone(const Value& v) {
    return v.isAbsent() || (v.isText() && v.str().empty());
}

}  // namespace

Ref<LargeTalk2> LargeTalk2::instance;

Ref<LargeTalk2> LargeTalk2::getInstance() {
    if (!instance) instance = make<LargeTalk2>();
    return instance;
}

void LargeTalk2::construct() {
    mask_ = addNew<Quad>(Util::stageW, Util::stageH, 0x000000);
    mask_->setAlpha(0);
    addEventListener(TouchEvent::TOUCH, bind(&LargeTalk2::touchHandle));
    // It belongs to the scene: a fade that a scene change cuts short must not leave it on the root.
    Util::addTurnStageDispose(Value(this));
}

void LargeTalk2::show(const Value& to, const Value& npcObj, const Function& nextFun) {
    if (isDisposed()) return;
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    to_ = to.isRecord() ? to : Value::record();
    nextFun_ = nextFun;
    setTouchable(false);

    Util::root()->addChild(Ref<LargeTalk2>(this));
    mask_->readjustSize(Util::stageW, Util::stageH);
    // Also stops a close that is fading the dialogue out.
    fadeAll(1, {});

    // Each line starts again from its NPC's portrait: a line without one does not keep the last speaker's.
    tmodel_ = npcObj.opt("tmodel").str();
    if (!isNone(to_.opt("tmodel"))) tmodel_ = to_["tmodel"].str();
    const std::string face = to_.opt("face").str();
    faceSuffix_ = face.empty() || face == "moren" ? "" : "_" + face;
    // Only "1", or no side at all, is the left: an empty side is the right one.
    isRight_ = to_.opt("faceP").isPresent() && to_["faceP"].toText() != kLeftSide;

    const auto assets = ZAssetManager::getInstance();
    // The layout is asked for first, so that it is there when the portrait answers.
    isLayoutLoading_ = true;
    // A speaker with no portrait at all has an empty one: there is no library to ask for, and the line
    // must still show and take its tap.
    if (tmodel_.empty()) waitingFace_ = Value();
    assets->addLoad(kLayout, "ui", bind(&LargeTalk2::layoutRet));
    if (!tmodel_.empty())
        assets->addLoad(tmodel_ + faceSuffix_ + ".zmc", "talkface", bind(&LargeTalk2::loadFaceRet));
    assets->loadStart();
}

void LargeTalk2::layoutRet() {
    isLayoutLoading_ = false;
    // A portrait that is missing answers at once, before the layout has come.
    if (const auto face = std::exchange(waitingFace_, std::nullopt)) loadFaceRet(*face);
}

void LargeTalk2::loadFaceRet(const Value& libObj) {
    if (isDisposed() || !stage()) return;
    if (isLayoutLoading_) {
        waitingFace_ = libObj;
        return;
    }
    if (isRight_) {
        showSide(right_, talkr, left_, talkl, true, libObj);
    } else {
        showSide(left_, talkl, right_, talkr, false, libObj);
    }
    showTime = ZSetTimeout::getNow();
    setTouchable(true);
    listenForKeys(true);
}

void LargeTalk2::showSide(Side& side, Ref<ZClip>& box, Side& other, const Ref<ZClip>& otherBox, bool isRight,
                          const Value& libObj) {
    if (other.face) {
        Tween::cancel(other.faceFade);
        Tween::cancel(other.boxFade);
        other.faceFade = Tween::to(other.face, kSideFadeSeconds, {{"alpha", 0}});
        if (otherBox) other.boxFade = Tween::to(otherBox, kSideFadeSeconds, {{"alpha", 0}});
    }
    Tween::cancel(side.faceFade);
    Tween::cancel(side.boxFade);
    if (side.face && !side.faceLib.same(libObj)) Util::disposeDisplay(std::exchange(side.face, nullptr));
    if (box) Util::disposeDisplay(std::exchange(box, nullptr));

    if (!side.face) {
        // A missing portrait leaves an empty one: this dialogue has no fallback face.
        side.faceLib = libObj;
        side.face = libObj.isPresent()
                        ? Ref<DisplayObject>(make<ZClip>(libObj, "", ClipOptions{.set_libScale = kNaN}))
                        : Ref<DisplayObject>(make<Sprite>());
        if (const auto clip = side.face.as<ZClip>()) {
            clip->play();
            if (isRight) clip->turnDirection(true);
        }
        side.face->setPosition(isRight ? Util::stageW : 0, Util::stageH - side.face->height());
        side.face->setAlpha(0);
        addChild(side.face);
    }
    side.faceFade = Tween::to(side.face, kSideFadeSeconds, {{"alpha", 1}});

    box = makeBox(ZAssetManager::getInstance()->getLibObj(kLayout), isRight);
    if (!box) return;
    const double faceW = side.face->width();
    const double boxH = box->height();
    // The box's top meets the portrait's. An empty portrait stands below the screen, and a box beside it
    // would too: it stands on the screen's bottom edge instead, so that the line can still be read.
    const bool isEmptyFace = side.face->height() <= 0;
    const double top = isEmptyFace ? Util::stageH - boxH : side.face->y();
    box->setPosition(isRight ? side.face->x() - faceW : side.face->x() + faceW, top + boxH);
    guardQuietly([&] {
        if (isNone(to_.opt("name"))) to_.set("name", "????");
        const auto holder = SpeechBox::holderOf(box);
        SpeechBox::initTalk(holder ? holder : Ref<Sprite>(box), to_["name"].toText(),
                            to_.opt("cont").toText());
    });
    box->setAlpha(0);
    addChild(box);
    side.boxFade = Tween::to(box, kSideFadeSeconds, {{"alpha", 1}});
}

Ref<ZClip> LargeTalk2::makeBox(const Value& layout, bool isRight) const {
    if (layout.isAbsent()) return nullptr;
    return make<ZClip>(layout, isRight ? kRightBox : "", ClipOptions{.set_libScale = kNaN});
}

void LargeTalk2::touchHandle(const Event& event) {
    const auto& touches = static_cast<const TouchEvent&>(event);
    if (touches.getTouch(this, TouchPhase::began)) touchNext();
}

void LargeTalk2::keyHandle(const Event& event) {
    const int code = static_cast<const KeyEvent&>(event).keyCode;
    if (code == ZContral::getKeyCode("a") || code == kEnterKey) touchNext();
}

void LargeTalk2::listenForKeys(bool on) {
    if (on == isListeningForKeys_) return;
    isListeningForKeys_ = on;
    const auto stage = NativeStage::instance();
    if (!stage) return;
    if (on) {
        stage->addEventListener(KeyEvent::KEY_DOWN, bind(&LargeTalk2::keyHandle));
    } else {
        stage->removeEventListener(KeyEvent::KEY_DOWN, bind(&LargeTalk2::keyHandle));
    }
}

void LargeTalk2::touchNext() {
    if (!touchable()) return;
    if (ZSetTimeout::getNow() - showTime < kTapAfterMs) return;
    // The action key also strikes: while the line's option list waits, it must not talk past it.
    if (TalkSelectLogic::isShow()) return;
    listenForKeys(false);
    ZSetTimeout::clearTimeout(autoClose_);
    autoClose_ = ZSetTimeout::setTimeout(bind(&LargeTalk2::close), kAutoCloseMs);
    setTouchable(false);
    const Function next = std::exchange(nextFun_, nullptr);
    if (next) guardQuietly([&] { next(); });
}

void LargeTalk2::fadeAll(double alpha, const Function& onComplete) {
    Tween::cancel(fade_);
    fade_ = Tween::to(Value(this), kFadeSeconds, {{"alpha", alpha}}, {.onComplete = onComplete});
}

void LargeTalk2::close() {
    if (isDisposed()) return;
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    fadeAll(0, bind(&LargeTalk2::dispose));
}

void LargeTalk2::dispose() {
    if (isDisposed()) return;
    Util::removeTurnStageDispose(Value(this));
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    listenForKeys(false);
    Tween::cancel(fade_);
    for (Side* side : {&left_, &right_}) {
        Tween::cancel(side->faceFade);
        Tween::cancel(side->boxFade);
    }
    removeFromParent();
    if (instance == this) instance = nullptr;
    talkl = talkr = nullptr;
    left_ = right_ = Side{};
    nextFun_ = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
