/*
 * Loads a clip library and plays a title once: two centred text lines and two further parts of the
 * clip slide in from the left, hold, and slide out to the right. Control runs from show through
 * the load callback to slideIn for each part, and each arrival starts that part's slideOut. The
 * names wait in members until the library is there, tweens_ keeps the running movements so that
 * dispose can stop them, and lastPart_ marks the part whose exit disposes the object.
 */
#include "ui/StageFont.h"

#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/filters/DropShadowFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIStageFont.zmc";
constexpr double kShadowDistance = 8;
constexpr double kInSeconds = 0.2;
// Used as the delay of the exit tween, so the hold needs no timer of its own.
constexpr double kHoldSeconds = 1;
constexpr double kOutSeconds = 0.3;
/// The parts, and the seconds after which each sets off.
constexpr std::pair<std::string_view, double> kParts[] = {
    {"top", 0}, {"bottom", 0.1}, {"cn", 0.3}, {"en", 0.4}};

const auto kClass = defineClass<StageFont>("ui.StageFont")
                        .staticFunction("getInstance", StageFont::getInstance)
                        .staticProperty("instance", [] { return StageFont::instance; })
                        .method("show", &StageFont::show)
                        .method("dispose", &StageFont::dispose);

}  // namespace

Ref<StageFont> StageFont::instance;

Ref<StageFont> StageFont::getInstance() {
    return Util::managedInstance(instance);
}

void StageFont::construct() {
    Util::addTurnStageDispose(this);
}

// The names are read only when the library arrives, so a second call before that replaces the
// text, and one after the clip is built changes nothing on screen.
void StageFont::show(std::string_view chineseName, std::string_view englishName) {
    chineseName_ = chineseName;
    englishName_ = englishName;
    ZAssetManager::load(kLibrary, "ui", bind(&StageFont::loadRet));
}

void StageFont::loadRet(const Value& libObj) {
    // The callback may come after dispose, or again for a second show; either way no second clip
    // may be built.
    if (isDisposed() || clip_) return;

    clip_ = Util::root()->addNew<ZClip>(libObj, "root", ClipOptions{.set_libScale = kNaN});
    centerIn(*clip_, {0, 0, Util::stageW, Util::stageH});
    // The two lines must be added and named "cn" and "en" before the loop below, which finds its
    // parts by name.
    const Value areas = clip_->getCurrAreaObj();
    addLine(areas["中文"], chineseName_, "cn");
    addLine(areas["英文"], englishName_, "en");
    clip_->setFilter(make<DropShadowFilter>(kShadowDistance, DropShadowFilter::kDownRight, 0x000000, 1, 1));

    // The table is in order of delay, so lastPart_ ends up as the part that sets off last. With
    // all four present that is "en": 0.4 s delay, 0.2 s in, 1 s hold and 0.3 s out end the title
    // after about 1.9 s.
    for (const auto& [partName, delay] : kParts)
        if (const auto part = clip_->getChildByName(partName)) slideIn(part, delay);
    // With none of the parts in the clip there is no exit to end the title, so it ends here.
    if (!lastPart_) dispose();
}

void StageFont::addLine(const Value& area, const std::string& text, std::string_view lineName) {
    if (area.isAbsent()) return;

    const Rect box = areaRect(area);
    const auto line = clip_->addNew<ZTextField>(text, box.height, 0xFFFFFF);
    line->name = lineName;
    line->setPosition(box.x + halved(box.width - line->width()), box.y);
}

void StageFont::slideIn(const Ref<DisplayObject>& part, double delay) {
    // The place in the layout must be read before the part is moved out to minus its own width,
    // since it is the target of the tween.
    const double designX = part->x();
    part->setAlpha(0);
    part->setX(-part->width());
    lastPart_ = part;
    tweens_.push_back(Tween::to(part, kInSeconds, {{"x", designX}, {"alpha", 1}},
                                {.transition = "easeOut",
                                 .delay = delay,
                                 .onComplete = bind(&StageFont::slideOut),
                                 .onCompleteArgs = {part}}));
}

void StageFont::slideOut(const Ref<DisplayObject>& part) {
    // Runs when the part has arrived, so x is its layout place again and the exit carries it one
    // width further right.
    tweens_.push_back(Tween::to(part, kOutSeconds, {{"x", part->x() + part->width()}, {"alpha", 0}},
                                {.transition = "easeIn", .delay = kHoldSeconds}));
    // Only the last part ends the title; an earlier one would remove the clip while others still
    // move.
    if (part == lastPart_) tweens_.back()->onComplete = bind(&StageFont::dispose);
}

void StageFont::dispose() {
    Util::removeTurnStageDispose(this);
    Object::dispose();
    // The library is given back only if a clip was built from it, and after that clip is gone. The
    // exchange leaves the member empty, so a repeated call does not release it twice.
    if (const auto clip = std::exchange(clip_, nullptr)) {
        clip->dispose();
        ZAssetManager::getInstance()->disposeLib(kLibrary);
    }
    for (const auto& tween : std::exchange(tweens_, {})) tween->stop();
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
