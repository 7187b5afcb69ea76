/*
 * Works out which weapon the hero should hold and swaps it in stages: start loads the library,
 * loadRet begins the glow, exchange changes the weapon at its brightest, and finish removes the
 * filter. look_ is the goal of a swap under way and is empty otherwise, while the role's userWQLib
 * names the weapon in hand.
 */
#include "game/role/WeaponSwap.h"

#include "game/actor/ZGameSprite.h"
#include "game/role/RecordLists.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

constexpr Key kWeaponGroup = "武器";
constexpr double kGlowSeconds = 1;

constexpr std::pair<std::string_view, std::string_view> kBladeLights[] = {
    {"phy", "金刀光特效"}, {"bld", "血刀光特效"}, {"fir", "炎刀光特效"},
    {"col", "冰刀光特效"}, {"poi", "毒刀光特效"}, {"lig", "雷刀光特效"},
};

}  // namespace

RoleInfo::WeaponLook RoleInfo::weaponLook() const {
    const Value weapon = equipObj[kWeaponPosition];
    const Value model = (weapon.opt("data") ? weapon["data"] : getEquipData(weapon)).opt("wqModel");
    if (!model) return {};

    // Job 2 with model 15 gives "2_15_wuqi". A weapon without "info" has no colour and no blade
    // light.
    WeaponLook look{.library = fmt::format("{}_{}_wuqi", job(), model)};
    if (!weapon["info"]) return look;

    const std::string damType = getDamType();
    const Value colours = ZAssetManager::getInstance()->getLibObj("wuqimoxingyanse.jobj").opt("Sheet1");
    look.par = role::firstRow(colours, look.library).opt(damType);
    for (const auto& [type, library] : kBladeLights) {
        if (type == damType) look.daoguang = library;
    }
    return look;
}

void RoleInfo::flushWuqiModel() {
    // start() uses the actor unchecked, so there must be one.
    if (user_) guardQuietly([&] { weaponSwap_->start(); });
}

WeaponSwap::WeaponSwap(Ref<RoleInfo> role) : role_(std::move(role)) {}

WeaponSwap::~WeaponSwap() = default;

void WeaponSwap::dispose() {
    // The tween's callbacks use role_, so it has to stop before role_ is let go.
    Tween::cancel(tween_);
    role_ = nullptr;
    Object::dispose();
}

void WeaponSwap::start() {
    const auto look = role_->weaponLook();
    if (look.library.empty()) return;

    const auto assets = ZAssetManager::getInstance();
    // A library loaded with another `par` has to go, so that it is loaded again with the new one.
    // Clearing userWQLib then keeps the check below, and the one in exchange, from taking the
    // weapon for unchanged.
    if (const Value loaded = assets->getLibObj(look.library);
        loaded && loaded["par"].str() != look.par.str()) {
        role_->user()->removeMerge(loaded);
        assets->disposeLib(loaded, true);
        if (role_->userWQLib == look.library) role_->userWQLib.clear();
    }
    // The weapon that is held, or the one on its way: a change of mind may have to call that one back.
    const std::string leaving = look_.library.empty() ? role_->userWQLib : look_.library;
    // With A in hand, B on its way and A wanted again, `leaving` is B, so the swap goes on: it
    // calls B back, and exchange then finds A in hand and just finishes.
    if (look.library == role_->userWQLib && look.library == leaving) return;

    if (Util::removeHoldLib && !leaving.empty()) Util::removeHoldLib(leaving);
    if (Util::addHoldLib) Util::addHoldLib(look.library);
    look_ = look;
    // Otherwise the old glow would end in exchange with the new look_, whose library may not be
    // loaded yet.
    Tween::cancel(tween_);
    if (!look.daoguang.empty()) assets->addLoad(look.daoguang, "effect");
    assets->addLoad(look.library, "other", bind(&WeaponSwap::loadRet), ++swaps_, look.par);
    assets->loadStart();
}

void WeaponSwap::loadRet(const Value& lib, const Value& swap) {
    // isDisposed comes first because role_ is null after dispose.
    if (isDisposed() || swap != swaps_) return;
    lib && role_->user() ? glow(0, 1, bind(&WeaponSwap::exchange)) : finish();
}

void WeaponSwap::glow(double from, double to, const Function& then) {
    const auto brighten = [hero = role_->user()](double brightness) {
        hero->setImgGroupFilter(kWeaponGroup, make<ColorMatrixFilter>(ColorMatrix::brightness(brightness)));
    };
    // Sets the first brightness at once, without waiting for the tween's first step.
    brighten(from);
    tween_ = Tween::number(from, to, kGlowSeconds, brighten, {.onComplete = then});
}

void WeaponSwap::exchange() {
    const auto hero = role_->user();
    const bool isExchanged =
        hero && look_.library != role_->userWQLib && guardQuietly([&] {
            const auto assets = ZAssetManager::getInstance();
            if (const Value old = role_->userWQLib.empty() ? Value() : assets->getLibObj(role_->userWQLib)) {
                hero->removeMerge(old);
                assets->disposeLib(old);
            }
            hero->addMerge(assets->getLibObj(look_.library));
            hero->setGlobalEffect("刀光", look_.daoguang.empty() ? MaybeText() : look_.daoguang);
            role_->attune(*hero);
            // Written after the merge, as exchange and start take this for the weapon in hand.
            role_->userWQLib = look_.library;
            role_->daoguang = look_.daoguang;
        });
    isExchanged ? glow(1, 0, bind(&WeaponSwap::finish)) : finish();
}

void WeaponSwap::finish() {
    // Marks that no swap is under way, so the next start counts from the weapon in hand.
    look_ = {};
    if (const auto hero = role_->user()) hero->setImgGroupFilter(kWeaponGroup, nullptr);
}

}  // namespace quorin
