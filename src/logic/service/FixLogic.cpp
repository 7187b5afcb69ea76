/*
 * Mends the player's armour for gold. start() prices the breaks counted in the stage script and
 * makes the offer; accept() takes the gold, darkens the screen and asks for the lights' library.
 * From then on the end of the fade, the answer of the load and the end of each light all lead to
 * startShow(), until it hands over to fixFin(), which lifts the black, resets the counters and
 * says the closing line. The mask, the running tween and the library are shared by these
 * callbacks, so the fade and the load may end in either order.
 */
#include "logic/service/FixLogic.h"

#include <numbers>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

constexpr std::string_view kBrokenKey = "batiDisableNum";
constexpr int kPricePerBreak = 10;
constexpr double kFadeSeconds = 0.5;
constexpr int kLights = 3;
constexpr int kLightKinds = 3;
/// The lights fall in the middle 30 % of the screen.
constexpr double kLightSpread = 0.3;
// Margin, spread and margin add up to 1, which centres the band: on a mask 1000 wide, x falls
// between 350 and 650.
constexpr double kLightMargin = 0.35;
constexpr int kSparkles = 6;
constexpr double kSparkleDelayMs = 2000;
constexpr double kSoundVolume = 5;

// Without a running script this counts as no breaks, so start() makes no offer.
int brokenCount() {
    const auto script = ShowCurrScriptLogic::instance;
    if (!script) return 0;
    return script->getFightObj(kBrokenKey).intOr(0);
}

double randomAngle() {
    return Util::getRandom() * 2 * std::numbers::pi;
}

}  // namespace

Ref<FixLogic> FixLogic::instance;

Ref<FixLogic> FixLogic::getInstance() {
    if (!instance) instance = make<FixLogic>();
    return instance;
}

Value FixLogic::start() {
    const int broken = brokenCount();
    money = 0;
    if (broken <= 0) {
        say(npc(), "你的铠甲看起来很好，不需要维修");
    } else {
        showTopOnly(true);
        // Three breaks cost 30 gold. accept() charges this stored sum and does not count again.
        money = broken * kPricePerBreak;
        talkStr = fmt::format("修复需要:<font color='#ff0000'>{}</font>个金币，要不要修复？", money);
        say(npc(), talkStr);
    }
    waitTap();
    return Value(this);
}

void FixLogic::accept() {
    // The gold goes first: a refusal leaves the screen and the armour as they were.
    if (!RoleInfo::getInstance()->modifyGold(-money)) return refuse("你身上没那么多钱啊，我这里从来不赊账！");

    showNum = 0;
    Tween::cancel(t_);
    if (maskQ_) Util::disposeDisplay(maskQ_);
    maskQ_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    maskQ_->setAlpha(0);
    Util::root()->addChild(maskQ_);
    t_ = Tween::to(maskQ_, kFadeSeconds, {{"alpha", 1}}, {.onComplete = bind(&FixLogic::fadeInFin)});
    // The tween is already in t_ when the load is asked for, so a library that comes at once still
    // waits for the black. A failed load leaves libObj_ absent, and the next repair asks again.
    if (libObj_.isAbsent()) {
        isLibMissing_ = false;
        ZAssetManager::load("修理效果", "other", bind(&FixLogic::libRet));
    }
}

void FixLogic::fadeInFin() {
    // An empty t_ tells startShow() that the screen is fully black.
    t_ = nullptr;
    startShow();
}

void FixLogic::libRet(const Value& libObj) {
    if (libObj.isAbsent()) {
        // Without its lights the repair still mends the armour instead of leaving the screen black.
        Log::debug("修理效果 missing: the repair goes on without its lights", Log::ERROR);
        isLibMissing_ = true;
    } else {
        libObj_ = libObj;
    }
    startShow();
}

void FixLogic::startShow() {
    // Whichever of the fade and the load ends first is turned back here or on the next line; the
    // later one starts the lights.
    if (t_ || !maskQ_) return;
    if (libObj_.isAbsent() && !isLibMissing_) return;
    if (isLibMissing_ || showNum >= kLights) return fixFin();

    // A random number of 0.5 gives 1 + 1, the second kind. The min keeps the kind at 3 even if the
    // random number were exactly 1.
    const int kind = 1 + std::min(kLightKinds - 1, toInt(Util::getRandom() * kLightKinds));
    const auto light = make<ZClip>(libObj_, fmt::format("铸造光{}", kind));
    light->setScale(0.5 + 0.5 * Util::getRandom());
    light->setRotation(randomAngle());
    const double w = maskQ_->width();
    const double h = maskQ_->height();
    light->setPosition(kLightSpread * w * Util::getRandom() + kLightMargin * w,
                       kLightSpread * h * Util::getRandom() + kLightMargin * h);
    light->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&FixLogic::lightEnd));
    Util::root()->addChild(light);
    light->play();
    ++showNum;
}

void FixLogic::lightEnd(const Event& event) {
    if (const auto light = event.target.as<DisplayObject>()) {
        light->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&FixLogic::lightEnd));
        Util::disposeDisplay(light);
    }
    // Called even when the event had no display object, as nothing else carries the chain on to
    // the next light.
    startShow();
}

// Runs twice in a repair. The first call finds the mask opaque and only starts its fade; the end
// of that fade calls again with alpha 0, and the rest is done.
void FixLogic::fixFin() {
    if (!maskQ_) return;
    if (maskQ_->alpha() > 0) {
        Tween::cancel(t_);
        t_ = Tween::to(maskQ_, kFadeSeconds, {{"alpha", 0}}, {.onComplete = bind(&FixLogic::fixFin)});
        return;
    }
    t_ = nullptr;
    // The member is emptied before the mask is disposed, so a late call of startShow() or fixFin()
    // stops at its mask check.
    Util::disposeDisplay(std::exchange(maskQ_, nullptr));
    restoreArmour();
    sparkle();
    Util::playSound("修理完成", "铁匠音效", {.volume = kSoundVolume});
    say(npc(), "铠甲已经修好啦！");
    money = 0;
    waitTap();
}

void FixLogic::restoreArmour() {
    if (const auto script = ShowCurrScriptLogic::instance) {
        script->setFightObj(kBrokenKey, 0);
        script->saveCurrGameStageInfo();
    }
    if (const auto hero = player()) {
        hero->setBatiDisableNum(0);
        hero->recoveryBt();
    }
}

void FixLogic::sparkle() {
    const auto hero = player();
    if (!hero) return;
    const Value box = hero->getUAreaObj();
    if (!box.isRecord()) return;

    for (int i = 0; i < kSparkles; ++i) {
        // The timers hold the hero weakly and look again when they fire, since up to two seconds
        // may have passed and the hero may be gone.
        const Weak<ZGameSprite> target(hero);
        ZSetTimeout::setTimeout(
            Function([target, box] {
                const auto actor = target.lock();
                if (!actor || actor->isDisposed()) return;
                const auto spark = make<ZClip>(Value("effect"), "宝光");
                spark->setScale(0.2 + 0.3 * Util::getRandom());
                spark->setBlendMode(BlendMode::ADD);
                spark->setRotation(randomAngle());
                spark->setPosition(box["w"].toNumber() * Util::getRandom(),
                                   box["y"].toNumber() + box["h"].toNumber() * Util::getRandom());
                spark->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([](const Event& end) {
                                            Util::disposeDisplay(end.target.as<DisplayObject>());
                                        }));
                actor->addChild(spark);
                spark->play();
            }),
            Util::getRandom() * kSparkleDelayMs);
    }
}

}  // namespace quorin
