/*
 * Lays out a speech bubble whose library may still be loading when the text comes. showText stores
 * the request and either lays it out at once or starts the load; loadRet then lays out whatever
 * request is stored last. layOut builds the background parts once but makes the text fields anew
 * on each run, and a text's size change or a turn runs it again without the finish call. It puts
 * the pivot near the tail's tip, so the owner places the bubble by that point.
 */
#include "game/talk/TalkBubble.h"

#include <cmath>

#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<TalkBubble, Sprite>("game.TalkBubble")
                        .method("showText", &TalkBubble::showText, {{}, 400, {}, 1, {}, {}})
                        .method("hidden", &TalkBubble::hidden)
                        .property("isLoadFin", &TalkBubble::isLoadFin);

constexpr std::string_view kLibrary = "qipao.zmc";
constexpr double kPartAlpha = 0.7;
/// "bg" shows this wide on screen, in design pixels.
constexpr double kShownBgWidth = 304;
constexpr double kTextSize = 30;
constexpr double kNameSize = 50;
constexpr uint32_t kNameColor = 0x663300;
constexpr double kNameWrap = 1000;
constexpr double kPad = 50;
constexpr double kPlatePadW = 100;
constexpr double kPlateScale = 0.5;
constexpr double kPlateX = 10;
constexpr double kBodyUnderPlate = 0.8;

}  // namespace

void TalkBubble::construct(bool isShowCorner) {
    isShowCorner_ = isShowCorner;
    Util::addTurnStageDispose(Value(this));
}

void TalkBubble::showText(std::string_view text, double maxW, const MaybeText& name, int direction,
                          const Function& showFin, const Value& arguments) {
    if (isDisposed()) return;
    text_ = text;
    maxW_ = maxW;
    name_ = name;
    // Anything but -1 counts as 1, because direction_ also serves as a factor and as the tail's
    // horizontal scale.
    direction_ = direction == -1 ? -1 : 1;
    showFin_ = showFin;
    arguments_ = arguments;
    if (isLoadFin_) return layOut(true);
    isWaiting_ = true;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "zui", bind(&TalkBubble::loadRet));
    assets->loadStart();
}

void TalkBubble::loadRet(const Value& libObj) {
    if (isDisposed() || libObj.isAbsent()) return;
    libObj_ = libObj;
    isLoadFin_ = true;
    // Several texts given before the library arrives can bring several calls here. The first
    // clears the flag, so a later one doesn't lay out and call showFin again. After hidden() the
    // library is still kept, but nothing is laid out.
    if (std::exchange(isWaiting_, false)) layOut(true);
}

void TalkBubble::hidden() {
    isWaiting_ = false;
    showFin_ = nullptr;
}

void TalkBubble::layOut(bool isCallingFin) {
    if (!inner_) {
        inner_ = addNew<Sprite>();
        bg_ = make<ZUI>(libObj_, "bg");
        bg_->setAlpha(kPartAlpha);
        inner_->addChild(bg_);
        if (isShowCorner_) {
            jiao_ = make<ZClip>(libObj_, "jiao");
            jiao_->setAlpha(kPartAlpha);
            inner_->addChild(jiao_);
        }
        plate_ = addNew<Sprite>();
        plateBg_ = make<ZUI>(libObj_, "bg");
        plateBg_->setAlpha(kPartAlpha);
        plate_->addChild(plateBg_);
        // Measured before the first setSize, while the background still has its library width: at
        // 608 wide and a powerScale of 1 the whole bubble is scaled by 304 / 608 = 0.5. A width of
        // 0 would divide by zero.
        if (bg_->width() > 0) setScale(kShownBgWidth * Util::powerScale / bg_->width());
    }
    if (tf_) Util::disposeDisplay(std::exchange(tf_, nullptr));
    if (nameTf_) Util::disposeDisplay(std::exchange(nameTf_, nullptr));

    double bodyY = 0;
    if (name_ && !name_->empty()) {
        nameTf_ =
            make<ZTextField>(*name_, kNameSize, TextStyle{.color = kNameColor, .w = kNameWrap, .bold = true});
        plateBg_->setSize(nameTf_->width() + kPlatePadW, nameTf_->height() + kPad);
        plateBg_->setVisible(true);
        nameTf_->setPosition(std::trunc((plateBg_->width() - nameTf_->width()) / 2) + plateBg_->x(),
                             std::trunc((plateBg_->height() - nameTf_->height()) / 2));
        plate_->addChild(nameTf_);
        plate_->setScale(kPlateScale);
        plate_->setPosition(kPlateX, 0);
        plate_->setVisible(true);
        // The body starts a fifth of the plate's height above the plate's lower edge: a plate 60
        // high puts it at 48, so the two overlap by 12.
        bodyY = kBodyUnderPlate * plate_->height();
    } else {
        plate_->setVisible(false);
    }

    tf_ = make<ZTextField>(text_, kTextSize, TextStyle{.color = 0x000000, .w = maxW_, .bold = true});
    // A later size change comes back through sizeHandle, which lays out without calling showFin a
    // second time.
    tf_->addEventListener(ZTextField::EVENT_UPDATE_SIZE, bind(&TalkBubble::sizeHandle));
    const double bodyW = tf_->width() + kPad;
    const double bodyH = tf_->height() + kPad;
    bg_->setSize(bodyW, bodyH);
    bg_->setY(bodyY);
    tf_->setPosition(std::trunc((bodyW - tf_->width()) / 2), std::trunc((bodyH - tf_->height()) / 2) + bodyY);
    inner_->addChild(tf_);

    if (jiao_) {
        jiao_->setScaleX(direction_);
        // For a body 300 wide, direction 1 puts the tail at 10 and the pivot at 13. Direction -1
        // mirrors the tail, puts it at 280 and the pivot at 277.
        const double tailX = direction_ == 1 ? 10 : bodyW - 20;
        jiao_->setX(tailX);
        jiao_->setY(bodyY + bodyH - 9);
        setPivot(direction_ == 1 ? tailX + 3 : tailX - 3, jiao_->y() + jiao_->height() - 5);
    } else {
        setPivot(0, bodyY + bodyH);
    }
    if (!isCallingFin) return;
    // Held in a local, since the callback may itself call showText or hidden, which replace
    // showFin_.
    const Function fin = showFin_;
    if (fin) guardQuietly([&] { fin.apply(fromValue<std::vector<Value>>(arguments_)); });
}

void TalkBubble::sizeHandle() {
    if (!isDisposed() && isLoadFin_) layOut(false);
}

void TalkBubble::turnDirection() {
    direction_ = -direction_;
    if (isLoadFin_ && inner_) layOut(false);
}

void TalkBubble::moveX(double num, double corsorX) {
    setX(x() - num);
    if (!jiao_ || !bg_) return;
    const double bodyW = bg_->width();
    double lowest = 10;
    double highest = bodyW - 20;
    if (direction_ == 1) {
        highest -= jiao_->width();
    } else {
        lowest += jiao_->width() + 10;
    }
    // Worked out after setX, since the same point of the parent has another local x once the
    // bubble has moved.
    double aim = parent() ? globalToLocal(parent()->localToGlobal({corsorX, 0})).x : corsorX;
    aim += direction_ == 1 ? 30 : -30;
    // The limits keep the tail under the body. With a body 300 wide and a tail 20 wide they are 10
    // and 260 for direction 1, 40 and 280 for -1. Beyond them the tail stops near that end and
    // takes a fixed facing there, whatever the bubble's direction.
    if (aim > highest) {
        jiao_->setScaleX(-1);
        jiao_->setX(highest + 10 * direction_);
    } else if (aim < lowest) {
        jiao_->setScaleX(1);
        jiao_->setX(lowest);
    } else {
        jiao_->setScaleX(direction_);
        jiao_->setX(aim);
    }
}

void TalkBubble::dispose() {
    if (isDisposed()) return;
    Util::removeTurnStageDispose(Value(this));
    removeFromParent();
    showFin_ = nullptr;
    tf_ = nullptr;
    nameTf_ = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
