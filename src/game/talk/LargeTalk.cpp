/*
 * Shows dialogue lines in a box that slides up over a full-stage mask, with a portrait, a name and
 * a text. A first show loads the layout, loadRet builds the box from it, and startShowContent
 * fetches the portrait and fills in the name; the text waits until the slide is over. Plain text
 * is typed by a timer, while text with pictures fades in whole. A tap or key press completes the
 * typing, and the next one runs the caller's function and arms a delayed close. A line that comes
 * while the box is closing is queued, and opens it anew.
 */
#include "game/talk/LargeTalk.h"

#include <cmath>

#include "game/input/ZContral.h"
#include "game/talk/LargeTalk2.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "movie/ZSkeletonClip.h"
#include "movie/clip/ZClip.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Screen.h"
#include "platform/display/Sprite.h"
#include "platform/font/TextField.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = LargeTalk;

const auto kClass = defineClass<C, EventDispatcher>("game.LargeTalk")
                        .constant("EVENT_TEXT_SHOW_FIN", C::EVENT_TEXT_SHOW_FIN)
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .field("isShowing", &C::isShowing)
                        .field("touchable", &C::touchable)
                        .method("show", &C::show, {{}, {}, {}, 0})
                        .method("showText", &C::showText)
                        .method("close", &C::close);

constexpr std::string_view kLayout = "UITalk.zmc";
constexpr std::string_view kFallbackModel = "black";
constexpr double kTypeEveryMs = 10;
constexpr double kSlideSeconds = 0.5;
constexpr double kMaskSeconds = 0.5;
constexpr double kMaskAlpha = 0.5;
constexpr double kPortraitFadeSeconds = 0.3;
constexpr double kNameFadeSeconds = 0.5;
/// After the tap that takes the next function, unless a new line comes first (game clock).
constexpr double kAutoCloseMs = 100;
constexpr int kEnterKey = 13;
constexpr uint32_t kTextColor = 0xFDFCFA;
constexpr uint32_t kNameColor = 0xEEF166;
constexpr uint32_t kPictureTextColor = 0xFFFFFF;
constexpr std::string_view kTextFont = "Verdana";
constexpr double kPictureFadeSeconds = 0.2;
/// The form of a line that the portrait dialogue over the scene shows.
constexpr int kInStage = 1;
constexpr std::string_view kNoSpeaker = "-1";
/// On the right, the name plate and the text start at this share of the name area's x.
constexpr double kRightNameShare = 0.1;

// Absent and empty text count as none, but other values, such as the number 0, count as given.
bool isNone(const Value& v) {
    return v.isAbsent() || (v.isText() && v.str().empty());
}

}  // namespace

// Searches depth first and gives the first match: a child is checked before its own descendants,
// and those before its next sibling. A child that is no Sprite becomes null in the recursive call,
// which ends that branch.
Ref<DisplayObject> LargeTalk::partNamed(const Ref<Sprite>& container, std::string_view name) {
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto child = container->getChildAt(i);
        if (child->name == name) return child;
        if (const auto found = partNamed(child.as<Sprite>(), name)) return found;
    }
    return nullptr;
}

// Matches an area by id or by name and gives an empty rectangle when there is none, so callers can
// use the result unchecked. When the area belongs to a nested clip, its corner is converted to the
// units of the given clip, but its width and height stay as they were.
Rect LargeTalk::areaOf(const Ref<ZClip>& clip, std::string_view id) {
    if (!clip) return {};
    const Value areas = clip->getCurrArea(true);
    if (!areas.isList()) return {};
    for (const Value& area : areas.items()) {
        if (!area.opt("id").equalsText(id) && !area.opt("name").equalsText(id)) continue;
        Rect box = areaRect(area);
        const auto holder = area.opt("zm").as<ZClip>();
        if (holder && holder != clip) {
            const Point at = clip->globalToLocal(holder->localToGlobal({box.x, box.y}));
            box.x = at.x;
            box.y = at.y;
        }
        return box;
    }
    return {};
}

namespace {

// "cont" wins over "content", which counts only when the first is absent or empty.
std::string textOf(const Value& to) {
    if (!isNone(to.opt("cont"))) return to["cont"].str();
    if (!isNone(to.opt("content"))) return to["content"].str();
    return "";
}

}  // namespace

Ref<LargeTalk> LargeTalk::instance;

Ref<LargeTalk> LargeTalk::getInstance() {
    return Util::managedInstance(instance);
}

void LargeTalk::show(const Value& line, const Value& npcRecord, const Function& nextFun, int largeTalkType) {
    if (isDisposed()) return;
    // Kept so that showText and closeStep can show again in the same form.
    largeTalkType_ = largeTalkType;
    // The line stays cached with its NPC, so its placeholders are filled into the box's own copy: every
    // showing shows their values of that moment.
    const Value own = line.isRecord() ? line.shallowCopy() : Value::record();
    if (Util::formatTalkContent) {
        for (const Key key : {Key("cont"), Key("content")})
            if (own.opt(key).isPresent()) own.set(key, Util::formatTalkContent(own[key]));
    }
    if (largeTalkType == kInStage) {
        LargeTalk2::getInstance()->show(own, npcRecord, nextFun);
        return;
    }
    // The tap that led to this line may have armed a close. Without this, the box would slide away
    // shortly after the new line appeared.
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    if (isClosing_) {
        // The caller's line is queued rather than the filled copy, because closeStep passes it
        // through show again, which fills the placeholders then. There is one place in the queue,
        // so a later line replaces a waiting one.
        queued_ = Shown{line, npcRecord, nextFun};
        return;
    }
    touchable = true;
    isShowing = true;
    to_ = own;
    nextFun_ = nextFun;
    npcObj_ = npcRecord;
    if (next_) next_->setVisible(false);

    // When neither the line nor the NPC names a model, the one from the line before stays in use.
    if (!isNone(line.opt("tmodel"))) {
        tmodel_ = line["tmodel"].str();
    } else if (!isNone(npcRecord.opt("tmodel"))) {
        tmodel_ = npcRecord["tmodel"].str();
    }
    // The suffix picks a variant of the portrait: tmodel "fox" with face "sad" leads to
    // "fox_sad.zmc", while an empty face or "moren" leads to "fox.zmc".
    const std::string face = line.opt("face").str();
    faceSuffix_ = face.empty() || face == "moren" ? "" : "_" + face;
    std::string side = isNone(line.opt("faceP")) ? "1" : line["faceP"].toText();
    // The rest of the class compares with "-1" alone, so the word is replaced here, both in the
    // caller's record and in the copy, which was made before this change.
    if (side == "右") {
        side = "-1";
        if (line.isRecord()) line.set("faceP", "-1");
        own.set("faceP", "-1");
    }
    faceP_ = side;

    Timer::clear(std::exchange(typewriter_, 0));
    Tween::cancel(slide_);
    // The mask doubles as the mark that an opening has begun. It exists from the first line on,
    // before there is a box.
    if (!mask_) {
        mask_ = Util::root()->addNew<Quad>(Util::stageW, Util::stageH, 0x000000);
        mask_->setAlpha(0);
        mask_->addEventListener(TouchEvent::TOUCH, bind(&LargeTalk::touchHandle));
        isLoading_ = true;
        const auto assets = ZAssetManager::getInstance();
        assets->addLoad(kLayout, "ui", bind(&LargeTalk::loadRet));
        assets->loadStart();
        return;
    }
    // While the layout loads, a further line just overwrites the stored fields, and loadRet then
    // shows the latest one.
    if (isLoading_) return;
    // Input stays off until startText turns it on again, so a tap can't complete or skip a line
    // whose portrait is still loading.
    listenForInput(false);
    if (isRising_)
        slideInFin();
    else
        startShowContent();
}

void LargeTalk::loadRet(const Value& libObj) {
    isLoading_ = false;
    // The answer can come after the box was disposed of, when there is nothing left to build on.
    if (isDisposed() || !mask_) return;
    if (libObj.isAbsent()) {
        dispose();
        return;
    }
    layoutLib_ = libObj;
    box_ = Util::root()->addNew<Sprite>();
    box_->addEventListener(TouchEvent::TOUCH, bind(&LargeTalk::touchHandle));
    ui_ = box_->addNew<ZUI>(libObj, "UITalk");
    talkui_ = ui_->optionalChild<ZClip>("talkui");
    // What the game writes goes on a layer of its own over the box, in the units of "talkui".
    overlay_ = box_->addNew<Sprite>();
    // The named parts lie in the frame inside "talkui".
    head_ = partNamed(talkui_, "head").as<ZClip>();
    next_ = partNamed(talkui_, "next").as<ZClip>();
    if (next_) {
        next_->setVisible(false);
        // The resting place is noted before placePortrait shifts the part, so that each shift
        // starts from the same x and they don't add up.
        nextX_ = next_->x();
    }
    nameX_ = areaOf(talkui_, "姓名").x;
    contX_ = areaOf(talkui_, "内容").x;

    boxH_ = ui_->contentH();
    // The box starts lower by its own height and rises to 0; close slides it back to the same
    // boxH_.
    box_->setY(boxH_);
    isRising_ = true;
    slide_ = Tween::to(box_, kSlideSeconds, {{"y", 0}},
                       {.transition = "easeOut", .onComplete = bind(&LargeTalk::slideInFin)});
    // Portrait and name may already appear during the slide. startShowContent stops before the
    // text while isRising_ is set, and slideInFin calls it again for the rest.
    startShowContent();
}

void LargeTalk::slideInFin() {
    isRising_ = false;
    startShowContent();
}

// The line's own name goes before the NPC's. A line named "-1" shows no name, even when the NPC
// has one.
std::string LargeTalk::shownName() const {
    const std::string name = to_.opt("name").str();
    if (name.empty()) return npcObj_.opt("name").str();
    // A story line without a speaker.
    return name == kNoSpeaker ? "" : name;
}

std::string LargeTalk::portraitLibName() const {
    return tmodel_ + faceSuffix_;
}

// Finds the scale by converting two points that lie 100 units apart. If (0, 0) lands on (20, 30)
// and (100, 100) on (170, 180), the overlay goes to (20, 30) with scale 1.5. Just the x distance
// is measured, so both axes get the same scale.
void LargeTalk::alignOverlay() {
    if (!talkui_ || !overlay_) return;
    const Point origin = box_->globalToLocal(talkui_->localToGlobal({0, 0}));
    const Point unit = box_->globalToLocal(talkui_->localToGlobal({100, 100}));
    overlay_->setPosition(origin.x, origin.y);
    overlay_->setScale((unit.x - origin.x) / 100);
}

void LargeTalk::startShowContent() {
    if (isDisposed() || !ui_) return;
    alignOverlay();
    if (tmodel_.empty()) tmodel_ = std::string(kFallbackModel);
    const std::string libName = portraitLibName();
    const Value lib = ZAssetManager::getInstance()->getLibObj(libName + ".zmc");
    // A portrait that isn't loaded yet ends this run here, and faceRet carries on with the name
    // and the text when the answer comes.
    if (lib.isAbsent() && !tmodel_.empty()) {
        ZAssetManager::getInstance()->addLoad(libName + ".zmc", "talkface", bind(&LargeTalk::faceRet));
        ZAssetManager::getInstance()->loadStart();
        return;
    }
    placePortrait(lib);
    placeName(shownName());
    if (isRising_) return;
    startText();
}

void LargeTalk::faceRet(const Value& libObj) {
    if (isDisposed() || !ui_) return;
    if (libObj.isPresent()) {
        // Collected for dispose, which gives these libraries back. One that getLibObj already had
        // is not added.
        faceLibs_.push_back(libObj);
        placePortrait(libObj);
    } else if (!faceSuffix_.empty()) {
        // The search falls back step by step: "fox_sad" without a library leads to "fox", then to
        // "black", then to no portrait. Each retry removes the condition that caused it, so the
        // chain ends.
        faceSuffix_.clear();
        return startShowContent();
    } else if (tmodel_ != kFallbackModel) {
        tmodel_ = std::string(kFallbackModel);
        return startShowContent();
    } else {
        // Not even the fallback portrait: the line shows without one.
        placePortrait({});
    }
    placeName(shownName());
    if (!isRising_) startText();
}

// Builds a new portrait just when the library name differs from the one on show, but sets the side
// on each call, since two lines of one speaker can stand at different ends.
void LargeTalk::placePortrait(const Value& libObj) {
    if (!overlay_) return;
    const std::string libName = portraitLibName();
    if (libObj.isPresent() && libName != portraitLib_) {
        const bool isFirst = !portrait_;
        if (portrait_) Util::disposeDisplay(std::exchange(portrait_, nullptr));
        portraitLib_ = libName;
        const Rect area = areaOf(talkui_, "人物位置");
        portrait_ = makePortrait(libObj);
        // Fits the width and keeps the proportions: a portrait 400 wide in an area of 200 gets
        // scale 0.5. The check keeps a zero width out of the division.
        if (portrait_->width() > 0 && area.width > 0) portrait_->setScale(area.width / portrait_->width());
        // Both kinds stand on the bottom of the area: a skeleton on its origin, in the area's middle.
        isSkeletonPortrait_ = portrait_.as<ZSkeletonClip>() != nullptr;
        portrait_->setY(isSkeletonPortrait_ ? area.y + area.height
                                            : area.y + area.height - portrait_->height());
        // Index 0 puts it beneath the name and any picture text on the same layer.
        overlay_->addChildAt(portrait_, 0);
        // Just a portrait that appears where none stood fades in; one that replaces another is
        // there at once.
        if (isFirst) {
            portrait_->setAlpha(0);
            Tween::to(portrait_, kPortraitFadeSeconds, {{"alpha", 1}});
        }
    } else if (libObj.isAbsent() && portrait_ && libName != portraitLib_) {
        Util::disposeDisplay(std::exchange(portrait_, nullptr));
        portraitLib_.clear();
    }
    const bool isRight = faceP_ == "-1";
    if (head_) {
        head_->setScaleX(isRight ? -1 : 1);
        // A scale of -1 mirrors the part about its origin, so it would reach to the left of it.
        // Moving it right by its width brings it back to the same span.
        head_->setX(isRight ? head_->width() : 0);
    }
    if (portrait_) {
        const Rect area = areaOf(talkui_, "人物位置");
        // The sign may still be negative from an earlier line on the right, so the size is taken
        // without it.
        const double scale = std::abs(portrait_->scaleX());
        portrait_->setScaleX(isRight ? -scale : scale);
        // The portrait stands in the frame that "head" draws, and goes to the other end with it.
        const double x = isSkeletonPortrait_ ? area.x + std::trunc(area.width / 2) : area.x;
        if (head_) {
            // Follows the mirroring of "head": with a width of 800 and x = 50, the portrait goes
            // to 800 - 50 = 750 on the right, and to 50 on the left.
            portrait_->setX(head_->x() + head_->scaleX() * x);
        } else {
            portrait_->setX(isRight && !isSkeletonPortrait_ ? area.x + area.width : x);
        }
    }
    // On the right the portrait takes up that end, so the part moves left by the width of the
    // portrait's area.
    if (next_) next_->setX(isRight ? nextX_ - areaOf(talkui_, "人物位置").width : nextX_);
}

// A library with skeletons is tried as a skeleton first. If that can't be built, the pointer stays
// null and a plain clip is made from the same library.
Ref<DisplayObject> LargeTalk::makePortrait(const Value& libObj) {
    const Value skeletons = libObj.opt("aliasObj");
    if (skeletons.isRecord() && skeletons.size() > 0) {
        Ref<ZSkeletonClip> skeleton;
        guard("portraitSkeletonErr:", [&] { skeleton = make<ZSkeletonClip>(libObj); });
        if (skeleton) {
            skeleton->play();
            return skeleton;
        }
    }
    const auto clip = make<ZClip>(libObj, "", ClipOptions{.set_libScale = kNaN});
    clip->play();
    return clip;
}

void LargeTalk::placeName(const std::string& name) {
    if (!talkui_) return;
    const Rect area = areaOf(talkui_, "姓名");
    const bool isRight = faceP_ == "-1";
    const double x = isRight ? kRightNameShare * nameX_ : nameX_;
    const bool isNew = !nameTf_;
    if (isNew) {
        nameTf_ =
            overlay_->addNew<ZTextField>(name, area.height, TextStyle{.color = kNameColor, .bold = true});
    }
    const bool isChanged = !isNew && nameTf_->text() != name;
    if (isChanged) nameTf_->setText(name);
    nameTf_->setPosition(x, area.y);
    // The fade runs for a new or changed name, so a speaker's name doesn't blink between two of
    // their lines.
    if (isNew || isChanged) {
        nameTf_->setAlpha(0);
        Tween::cancel(nameTween_);
        nameTween_ = Tween::to(nameTf_, kNameFadeSeconds, {{"alpha", 1}});
    }
}

void LargeTalk::startText() {
    if (!talkui_) return;
    if (next_) {
        next_->setVisible(false);
        next_->stop();
    }
    // This must go before the new text starts: contFin takes a present imgTf_ as the sign of a
    // picture line and would leave a typed line unfinished.
    if (imgTf_) Util::disposeDisplay(std::exchange(imgTf_, nullptr));
    const std::string text = textOf(to_);
    if (text::contains(text, "<img")) {
        startPictureText(text);
    } else {
        startTyping(text);
    }
    listenForInput(true);
}

Rect LargeTalk::textArea() const {
    Rect area = areaOf(talkui_, "内容");
    // With the name area at x = 200, text on the right starts at 20. The width stays that of the
    // area.
    if (faceP_ == "-1") area.x = kRightNameShare * nameX_;
    return area;
}

void LargeTalk::startPictureText(const std::string& text) {
    // The typed text lives in a separate field on the native stage, so the line before would stay
    // visible beside the pictures.
    if (nativeTf_) nativeTf_->setText("");
    const Rect area = textArea();
    // Sized for about six lines: an area 240 high gives letters of 40 and a leading of 13.
    const double size = std::trunc(area.height / 6);
    imgTf_ = overlay_->addNew<ZTextField>(
        text, size, TextStyle{.color = kPictureTextColor, .w = area.width, .lend = std::trunc(size / 3)});
    imgTf_->setPosition(area.x, area.y);
    imgTf_->setAlpha(0);
    // Such a line is not typed: it fades in whole, and then counts as shown.
    Tween::to(imgTf_, kPictureFadeSeconds, {{"alpha", 1}},
              {.onComplete = bind(&LargeTalk::pictureTextShown)});
}

// Does for picture lines what contFin does for typed ones, so the event comes when the fade is
// over.
void LargeTalk::pictureTextShown() {
    if (next_) {
        next_->setVisible(true);
        next_->play();
    }
    dispatchEventWith(EVENT_TEXT_SHOW_FIN);
}

void LargeTalk::startTyping(const std::string& html) {
    if (!nativeTf_) {
        nativeTf_ = make<TextField>();
        nativeTf_->setWordWrap(true);
        nativeTf_->setTouchable(false);
        NativeStage::instance()->addChild(nativeTf_);
    }
    placeNativeText();
    html_ = html;
    nativeTf_->setHtmlText(html_);
    // The length is taken from the parsed text, because count_ steps through visible characters
    // and the markup must not count. The field is emptied again before the first tick.
    textLength_ = nativeTf_->block().length();
    nativeTf_->setText("");
    count_ = 0;
    typewriter_ = Timer::setInterval(bind(&LargeTalk::thread), kTypeEveryMs);
}

// The native field is no child of the box, so its place has to be worked out in window units. The
// closing slide calls this on its updates to keep the text moving with the box.
void LargeTalk::placeNativeText() {
    if (!nativeTf_ || !talkui_) return;
    const Rect area = textArea();
    // From the game's stage to the window: the game's picture lies in the screen's viewport.
    const Rect viewport =
        Screen::current() ? Screen::current()->viewport() : Rect{0, 0, Util::stageW, Util::stageH};
    // A stage 1000 wide in a viewport 500 wide gives 0.5, so a stage x of 200 lies 100 from the
    // viewport's left edge. The height uses the same factor.
    const double k = Util::stageW > 0 ? viewport.width / Util::stageW : 1;
    const Point topLeft = talkui_->localToGlobal({area.x, area.y});
    const Point bottomRight = talkui_->localToGlobal({area.x + area.width, area.y + area.height});
    const double width = (bottomRight.x - topLeft.x) * k;
    const double height = (bottomRight.y - topLeft.y) * k;
    nativeTf_->setPosition(viewport.x + topLeft.x * k, viewport.y + topLeft.y * k);
    nativeTf_->setWidth(width);
    nativeTf_->setHeight(height);
    double size = std::trunc(height / 6);
    // Odd sizes are raised to even ones: a height of 200 gives 33, then 34, with a leading of 11.
    if (toInt(size) % 2 == 1) size += 1;
    if (size == nativeTf_->defaultTextFormat().size) return;
    TextFormat format;
    format.font = std::string(kTextFont);
    format.size = size;
    format.color = kTextColor;
    format.leading = std::trunc(size / 3);
    nativeTf_->setDefaultTextFormat(format);
}

void LargeTalk::dropNativeText() {
    // The member is null before the field is touched, and thread and placeNativeText do nothing
    // without it.
    if (const auto field = std::exchange(nativeTf_, nullptr)) {
        field->setText("");
        field->removeFromParent();
    }
}

void LargeTalk::thread() {
    if (!nativeTf_) return;
    if (count_ > textLength_) return contFin();
    // The whole text again, then all but the first `count_` visible characters go: those keep their formats.
    nativeTf_->setHtmlText(html_);
    nativeTf_->block().replaceText(count_, textLength_, "");
    // A text of 3 characters takes four ticks, showing 0, 1, 2 and 3 of them. After the last,
    // count_ is 4 and the line is finished in that same tick.
    ++count_;
    if (count_ > textLength_) contFin();
}

// Ends the typing, whether the timer got to the end or a tap cut it short: the full text, the
// "next" part and the event come together.
void LargeTalk::contFin() {
    // A tap during the fade of a picture line ends here, and pictureTextShown reports the line
    // instead.
    if (imgTf_) return;
    Timer::clear(std::exchange(typewriter_, 0));
    if (nativeTf_) nativeTf_->setHtmlText(html_);
    if (next_) {
        next_->setVisible(true);
        next_->play();
    }
    dispatchEventWith(EVENT_TEXT_SHOW_FIN);
}

void LargeTalk::touchHandle(const Event& event) {
    const auto& touches = static_cast<const TouchEvent&>(event);
    // The box itself lies over the mask, and a tap on it counts as well.
    const bool isOnUs =
        touches.getTouch(mask_, TouchPhase::began) || (box_ && touches.getTouch(box_, TouchPhase::began));
    if (isListening_ && isOnUs) touchNext();
}

void LargeTalk::keyHandle(const Event& event) {
    const int code = static_cast<const KeyEvent&>(event).keyCode;
    if (code == ZContral::getKeyCode("a") || code == kEnterKey) touchNext();
}

void LargeTalk::listenForInput(bool on) {
    // Repeated calls with the same value are ignored, so the key listener isn't added twice.
    if (on == isListening_) return;
    // The flag changes even without a native stage, because touchHandle reads it for taps on the
    // mask and the box.
    isListening_ = on;
    const auto stage = NativeStage::instance();
    if (!stage) return;
    if (on) {
        stage->addEventListener(KeyEvent::KEY_DOWN, bind(&LargeTalk::keyHandle));
    } else {
        stage->removeEventListener(KeyEvent::KEY_DOWN, bind(&LargeTalk::keyHandle));
    }
}

void LargeTalk::touchNext() {
    // The visible "next" part marks a finished line. A layout without one falls back on whether
    // the typewriter has stopped.
    const bool isComplete = next_ ? next_->visible() : typewriter_ == 0;
    if (!isComplete) return contFin();
    // Checked after the completion above, so a box that isn't touchable can still have its typing
    // completed, but doesn't move on.
    if (!touchable) return;
    ZSetTimeout::clearTimeout(autoClose_);
    // Armed before the function runs, because that function may call show, which cancels the
    // timer. In the opposite order the close would hit the new line.
    autoClose_ = ZSetTimeout::setTimeout(bind(&LargeTalk::close), kAutoCloseMs);
    // Taken out first, so that a second tap doesn't run it again and a show inside it can store
    // its own successor.
    const Function next = std::exchange(nextFun_, nullptr);
    if (next) guardQuietly([&] { next(); });
}

void LargeTalk::showText(const Value& text) {
    const Value line = to_.isRecord() ? to_ : Value::record();
    // to_ is the box's own copy, so the cached line keeps its text. A missing text becomes a space
    // because textOf would take an empty "cont" as none and show "content" instead.
    line.set("cont", text.isAbsent() ? std::string(" ") : text.toText());
    show(line, npcObj_, nextFun_, largeTalkType_);
}

void LargeTalk::showMask() {
    if (!mask_) return;
    // Both fades of the mask share one handle, so starting either one cancels the other.
    Tween::cancel(maskTween_);
    maskTween_ = Tween::to(mask_, kMaskSeconds, {{"alpha", kMaskAlpha}});
}

void LargeTalk::hiddenMask() {
    if (!mask_) return;
    Tween::cancel(maskTween_);
    maskTween_ = Tween::to(mask_, kMaskSeconds, {{"alpha", 0}});
}

void LargeTalk::close() {
    if (const auto inStage = LargeTalk2::instance) inStage->close();
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    isShowing = false;
    if (isClosing_ || !mask_ || !ui_) {
        // A box whose layout never came has nothing to slide.
        if (!isClosing_ && mask_ && !isLoading_) dispose();
        return;
    }
    // From here until closeStep, show puts lines in the queue instead of changing the box that is
    // leaving.
    isClosing_ = true;
    // A scene change empties the animation clock: a box caught sliding away would never get closed, and
    // every later line would wait behind it.
    Util::addTurnStageDispose(Value(this));
    listenForInput(false);
    Timer::clear(std::exchange(typewriter_, 0));
    hiddenMask();
    Tween::cancel(slide_);
    slide_ = Tween::to(box_, kSlideSeconds, {{"y", boxH_}},
                       {.transition = "easeIn",
                        .onUpdate = bind(&LargeTalk::placeNativeText),
                        .onComplete = bind(&LargeTalk::closeStep)});
}

// Runs when the box is out of view. Without a waiting line the whole object goes; with one, just
// the display parts go and show builds them again, while the loaded portrait libraries are kept.
void LargeTalk::closeStep() {
    Util::removeTurnStageDispose(Value(this));
    const std::optional<Shown> next = std::exchange(queued_, std::nullopt);
    if (!next) return dispose();
    // A line came while the box slid away: it opens again with that line.
    isClosing_ = false;
    if (const auto box = std::exchange(box_, nullptr)) Util::disposeDisplay(box);
    ui_ = nullptr;
    overlay_ = nullptr;
    // show takes the opening path just when there is no mask, so it has to be null before the call
    // below.
    if (const auto mask = std::exchange(mask_, nullptr)) Util::disposeDisplay(mask);
    nameTf_ = nullptr;
    imgTf_ = nullptr;
    dropNativeText();
    portrait_ = nullptr;
    // Otherwise placePortrait would take the same speaker's portrait as still on show and build
    // none in the new box.
    portraitLib_.clear();
    talkui_ = head_ = next_ = nullptr;
    show(next->to, next->npcObj, next->nextFun, largeTalkType_);
}

void LargeTalk::dispose() {
    // dispose can be reached from several ends, such as a failed layout or a finished slide, and a
    // second call must do nothing.
    if (isDisposed()) return;
    if (const auto inStage = LargeTalk2::instance) inStage->dispose();
    Util::removeTurnStageDispose(Value(this));
    // Listeners, timers and tweens are stopped before the display parts go, since their callbacks
    // use those parts.
    listenForInput(false);
    ZSetTimeout::clearTimeout(std::exchange(autoClose_, 0));
    Timer::clear(std::exchange(typewriter_, 0));
    Tween::cancel(slide_);
    Tween::cancel(maskTween_);
    Tween::cancel(nameTween_);
    if (const auto mask = std::exchange(mask_, nullptr)) Util::disposeDisplay(mask);
    const auto assets = ZAssetManager::getInstance();
    // The libraries go back newest first, each under its own guard, and the layout follows after
    // them.
    for (auto lib = faceLibs_.rbegin(); lib != faceLibs_.rend(); ++lib)
        guardQuietly([&] { assets->disposeLib(*lib); });
    faceLibs_.clear();
    if (const Value layout = std::exchange(layoutLib_, Value()); layout.isPresent())
        guardQuietly([&] { assets->disposeLib(layout); });
    if (const auto box = std::exchange(box_, nullptr)) Util::disposeDisplay(box);
    ui_ = nullptr;
    overlay_ = nullptr;
    nameTf_ = nullptr;
    imgTf_ = nullptr;
    dropNativeText();
    portrait_ = nullptr;
    talkui_ = head_ = next_ = nullptr;
    isClosing_ = false;
    isShowing = false;
    // A line still waiting for the slide to end is dropped.
    queued_.reset();
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

}  // namespace quorin
