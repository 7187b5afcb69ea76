/*
 * Throws a picture up, lets it fall a set distance, then turns its gravity round so that it rises
 * to the target and shrinks away there. construct asks for the library and libRet builds the
 * picture when it comes, while start begins the motion independently of that. The sign of gravity_
 * tells advanceTime the phase: above 0 before the turn, below 0 on the way to the target, 0 at the
 * end. Every way out leads through dispose, which undoes the registrations.
 */
#include "game/reward/GetEffectDisplay.h"

#include <cmath>

#include "game/reward/RewardPieces.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = GetEffectDisplay;

constexpr double kPictureWidth = 50;
constexpr double kFallLimit = 500;
/// An item's frame is as wide as this many coins.
constexpr double kFrameWidths = 3;
constexpr double kShrinkSeconds = 0.5;
constexpr double kShrunk = 0.01;
/// The most frames that the rise to the target is looked ahead.
constexpr int kMostRiseFrames = 100'000;
constexpr std::string_view kUiFolder = "ui";
constexpr std::string_view kCoinStem = "Gold0";
constexpr int kCoinVariants = 4;
constexpr std::string_view kCoinSound = "钱币掉落";
constexpr Key kDiamondPicture = "钻";
constexpr Key kExperiencePicture = "经验";
constexpr std::string_view kFrameClip = "道具框";
constexpr std::string_view kSoulChild = "魂石";
constexpr std::string_view kQualityChildren[] = {"品质", "品质背景"};
constexpr std::string_view kCountChild = "num_txt";
constexpr std::string_view kIconName = "lico";
constexpr Key kIconArea = "ico";
constexpr std::string_view kSoulPrefix = "魂石:";
constexpr int kEquipmentType = 2;

const auto kMembers = defineClass<C, Sprite>("game.GetEffectDisplay")
                          .method("start", &C::start)
                          .method("dispose", &C::dispose)
                          .field("type", &C::type)
                          .field("o", &C::o)
                          .field("pobj", &C::pobj);

}  // namespace

void GetEffectDisplay::construct(const Value& piece, int kind, Point target, const Value& item) {
    o = piece;
    type = kind;
    tp = target;
    pobj = item;
    // Both sizes are shared by all displays and worked out once, with the powerScale at the first
    // construction; 0 means not yet done.
    if (pictureWidth_ == 0) {
        pictureWidth_ = kPictureWidth * Util::powerScale;
        fallLimit_ = kFallLimit * Util::powerScale;
    }
    setTouchable(false);
    // Has the display disposed of when the stage turns, even in mid-flight; dispose takes the
    // entry out again.
    Util::addTurnStageDispose(Value(Ref(this)));
    ZAssetManager::load(kLibrary, kUiFolder, bind(&C::libRet));
}

void GetEffectDisplay::libRet(const Value& lib) {
    // The library may arrive after the display has ended, and nothing may be built then.
    if (isDisposed()) return;
    const bool isShown = lib.isPresent() && (type == kItem ? showItem(lib) : showNumber(lib));
    // A missing library, picture or item row ends the display at once.
    if (!isShown) dispose();
}

bool GetEffectDisplay::showNumber(const Value& lib) {
    const auto assets = ZAssetManager::getInstance();
    std::string name =
        type == kDiamond ? std::string(kDiamondPicture.view()) : std::string(kExperiencePicture.view());
    if (type == kCoin) {
        // A draw of 0.6 gives floor(2.4) = 2 and so the picture Gold03.
        name =
            std::string(kCoinStem) + std::to_string(1 + toInt(std::floor(Util::getRandom() * kCoinVariants)));
        reward::playSound(kCoinSound);
    }
    const auto texture = assets->getLibTexture(lib, Key(name));
    if (!texture) return false;
    const auto picture = make<Image>(texture);
    picture->alignPivot();
    placePicture(picture, pictureWidth_ * o.opt("scale").numberOr(1));
    return true;
}

void GetEffectDisplay::placePicture(const Ref<DisplayObject>& picture, double width) {
    const double own = picture->width();
    // A picture without a width keeps its scale, which avoids a division by zero.
    if (own > 0) picture->setScale(width / own);
    addChild(picture);
}

Value GetEffectDisplay::itemRow() const {
    const auto role = RoleInfo::getInstance();
    const Value pid = pobj.opt("pid");
    // The type or the prefix of the pid is enough to make it a soul stone.
    if (pobj.opt("type").equalsText(kSoulStone) || pid.str().starts_with(kSoulPrefix)) {
        const Value row = Util::getRandomPropData(pid.toText());
        // Written back into the record because showItem reads the type after this call to choose
        // the portrait and the soul mark. A piece known only by its prefix would otherwise be
        // shown as a plain item.
        pobj.set("type", kSoulStone);
        return row;
    }
    if (pobj.opt("type") == kEquipmentType) return role->wuqi().opt(pid.toKey());
    const Value item = role->prop.opt(pid.toKey());
    // A pid that is not among the props is looked up in the equipment as well.
    return item.isPresent() ? item : role->wuqi().opt(pid.toKey());
}

bool GetEffectDisplay::showItem(const Value& lib) {
    const Value row = itemRow();
    if (row.isAbsent()) return false;
    const bool isSoul = pobj.opt("type").equalsText(kSoulStone);

    const auto frame = make<ZClip>(lib, kFrameClip);
    const Rect own = frame->localBounds();
    // The pivot is the middle of the frame's own bounds, so the final shrinking draws in towards
    // its centre.
    frame->setPivot(own.x + own.width / 2, own.y + own.height / 2);
    if (own.width > 0) frame->setScale(kFrameWidths * pictureWidth_ / own.width);
    addChild(frame);

    if (const auto soul = frame->getChildByName(kSoulChild)) soul->setVisible(isSoul);
    for (const std::string_view group : kQualityChildren)
        reward::showQuality(frame->getChildByName(group), row.opt("quality"));
    if (const auto count = frame->childAs<ZTextField>(kCountChild)) count->setText("");

    const auto icon = make<DisplayLoading>();
    icon->name = kIconName;
    if (const Value area = frame->getCurrAreaById(kIconArea); area.isRecord()) {
        icon->setPosition(area["x"].toNumber(), area["y"].toNumber());
        icon->setSize(area["w"].toNumber(), area["h"].toNumber());
    }
    if (row.opt("color").isPresent()) icon->setColor(Util::toColor(row["color"]));
    // Just above the lowest child and below the rest; in an empty frame the index is 0.
    frame->addChildAt(icon, std::min(1, frame->numChildren()));
    const std::string model = row.opt("model").toText();
    if (isSoul) {
        icon->showLib("头像_" + model, "res/head");
    } else {
        icon->showLib(model, "res/prop");
    }
    return true;
}

void GetEffectDisplay::start() {
    if (isDisposed()) return;
    const double scale = Util::powerScale;
    vx_ = (1 + 3 * Util::getRandom()) * scale * side_;
    // Shared by all displays, so successive starts go right and left in turn.
    side_ = -side_;
    vy_ = (-15 - 20 * Util::getRandom()) * scale;
    gravity_ = (1 + 2 * Util::getRandom()) * scale;
    AnimationClock::add(this);
}

void GetEffectDisplay::advanceTime(double) {
    if (isDisposed()) return AnimationClock::remove(this);
    // The place moves before the speed changes. turnToTarget steps in the same order, and the two
    // must stay alike.
    setY(y() + vy_);
    vy_ += gravity_;
    setX(x() + vx_);

    if (gravity_ > 0) {
        // Only downward speed counts, so the limit is measured from the top of the throw. At a
        // powerScale of 1, a start speed of -20 with gravity 2 reaches the top after 10 frames and
        // passes 500 after 22 more, when the sum is 506.
        if (vy_ > 0) fallen_ += vy_;
        if (fallen_ > fallLimit_) turnToTarget();
    } else if (gravity_ < 0 && y() < tp.y) {
        reachTarget();
    }
}

void GetEffectDisplay::turnToTarget() {
    gravity_ = -gravity_;
    // Steps the same motion ahead to see when it passes the target's height, so that it gets there at the
    // target's x.
    double ahead = y();
    double speed = vy_;
    int frames = 0;
    // From y 100 with speed 4, gravity -2 and a target at 90, the heights are 104, 106, 106, 104,
    // 100, 94 and 86, which makes 7 frames. With 140 pixels to go sideways, vx_ becomes 20. The
    // cap bounds the loop for a very distant target.
    while (ahead >= tp.y && frames < kMostRiseFrames) {
        ahead += speed;
        speed += gravity_;
        ++frames;
    }
    // The count is 0 if the display is already above the target, hence the least divisor of 1.
    vx_ = (tp.x - x()) / std::max(1, frames);
}

void GetEffectDisplay::reachTarget() {
    vx_ = 0;
    vy_ = 0;
    gravity_ = 0;
    AnimationClock::remove(this);
    // The end of the shrinking disposes of the display, so nobody else has to.
    tween_ =
        Tween::to(Value(Ref(this)), kShrinkSeconds, {{"scale", kShrunk}}, {.onComplete = bind(&C::dispose)});
}

void GetEffectDisplay::dispose() {
    if (isDisposed()) return;
    AnimationClock::remove(this);
    // The tween calls dispose when it completes, so it is stopped here in case the display ends
    // early.
    Tween::cancel(tween_);
    Tween::stopAllOf(Value(Ref(this)));
    Util::removeTurnStageDispose(Value(Ref(this)));
    o = nullptr;
    pobj = nullptr;
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
