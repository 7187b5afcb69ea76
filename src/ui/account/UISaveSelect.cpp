/*
 * Shows the account's roles in the slots of a loaded layout and acts on the one pressed. The saves
 * and the layout are requested side by side and may arrive in either order: replies are kept in
 * `c_`, and `flushData` brings the two together once there is a slot to fill. The role record ties
 * everything together, being held in a slot's `obj`, used as the key in `c_` and handed through
 * each callback. Deleting runs through two questions and two server requests before the slots are
 * filled anew from the shortened list.
 */
#include "ui/account/UISaveSelect.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "logic/session/GameConnect.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/Centering.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"

namespace quorin {
namespace {

constexpr std::string_view kLibraryName = "记录选择界面";
constexpr std::string_view kSlots = "内容";
constexpr std::string_view kDeleteButton = "close_btn_弹动";
/// How the names of versioned records begin.
constexpr std::string_view kVersioned = "sv_";

constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;
constexpr double kReloadMs = 100;
constexpr double kSecondQuestionMs = 300;

// The instance is read through a lambda, so each access gives the current one and not the value at
// start-up.
const auto kClass = defineClass<UISaveSelect>("ui.UISaveSelect")
                        .staticFunction("getInstance", UISaveSelect::getInstance)
                        .staticProperty("instance", [] { return UISaveSelect::instance; });

// Shows the pictures of one job and hides the rest: for job 2, `head_2` and `bg_2` stay visible
// while `head_1` and `bg_1` do not. Children with other names are not touched.
void showJobPictures(ZClip& slot, int job) {
    for (const auto& child : slot.children()) {
        for (const std::string_view prefix : {"head_", "bg_"}) {
            if (child->name.starts_with(prefix))
                child->setVisible(child->name == fmt::format("{}{}", prefix, job));
        }
    }
}

// `role` is passed along with the request and comes back as the second argument of `receFun`, so
// the reply handlers need no member to remember it.
void sendAbout(const Value& role, std::string_view type, const Function& receFun) {
    GameConnect::getInstance()->hc->send(
        Value::record({{"type", type}, {"roleId", role["roleId"]}, {"forceSendToServer", true}}), receFun,
        role);
}

/// Removes the device's copies of a role's records, and blanks those that `versions` lists on the server.
void eraseRecords(const Value& role, const Value& versions) {
    const auto store = SaveLogic::getInstance();
    // `saveToSql` is given no role, unlike `saveToServer`, so the current role has to be set
    // before the calls below.
    Util::setRoleId(role["roleId"].str());
    if (versions.isRecord()) {
        for (const auto& [key, version] : versions.entries()) {
            const std::string_view name = key.view();
            // Only versioned names are dropped from the device, while every listed name is
            // overwritten on the server with an empty record.
            if (name.starts_with(kVersioned)) store->saveToSql(name, nullptr, /*isSendToServer=*/false);
            store->saveToServer(name, Value::record(), ZSetTimeout::getNow(), {}, {}, role["roleId"].toInt());
        }
    }
    store->saveToSql(RoleInfo::soulKey.view(), nullptr, /*isSendToServer=*/false);
}

// Lifts the mask that `deleteCheckRet` put up, without which the screen would stay blocked. The
// role keeps its slot.
void reportRefusal(const Value& reply) {
    ZMaskLoading::getInstance()->close();
    ZAlert::show(fmt::format("删除记录失败，错误号:{}", reply["code"]), ZAlert::OK);
}

}  // namespace

Ref<UISaveSelect> UISaveSelect::instance;

Ref<UISaveSelect> UISaveSelect::getInstance() {
    return Util::managedInstance(instance);
}

UISaveSelect::UISaveSelect() {
    // Starts transparent for the fade-in that `loadRet` begins once the layout is there.
    Sprite::setAlpha(0);
}

UISaveSelect::~UISaveSelect() = default;

void UISaveSelect::show(const Value& arr) {
    // The float view is an extra; an exception from the SDK must not keep the roles from being
    // shown.
    guardQuietly([] {
        if (const Value sdk = Util::getSDK()) sdk["setFloatView"](true);
    });

    // Anything but a list counts as no roles, which leaves a single slot for a new one.
    arr_ = arr.isList() ? arr : Value::list();
    const std::string recordName = fmt::format("{}{}", kVersioned, RoleInfo::saveKey.view());
    for (const Value& role : lastFirst(arr_)) {
        SaveLogic::getInstance()->getFromServer(recordName, bind(&UISaveSelect::getInfoDataRet), {role},
                                                role["roleId"].toInt());
    }
    load();
}

void UISaveSelect::close() {
    // Comes before the fade, so no second slot can be pressed during its half second. `askAgain`
    // also reads this state to tell that the screen is on its way out.
    setTouchable(false);
    fadeTo(0, kFadeOutSeconds, bind(&UISaveSelect::dispose));
}

void UISaveSelect::dispose() {
    c_.clear();
    arr_ = fData_ = nullptr;
    removeFromParent();
    Tween::cancel(fade_);
    disposeLayout();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

// The layout.

void UISaveSelect::load() {
    if (!isDisposed()) ZAssetManager::load(kLibraryName, "ui", bind(&UISaveSelect::loadRet));
}

// Drops the library as well as the layout, so the next attempt starts from a fresh load and
// `loadRet` finds no `ui_` and builds again.
void UISaveSelect::reload() {
    disposeLayout();
    ZAssetManager::getInstance()->disposeLib(kLibraryName);
    Timer::setTimeout(bind(&UISaveSelect::load), kReloadMs);
}

void UISaveSelect::disposeLayout() {
    // The members are emptied before the objects are disposed, so nothing called meanwhile finds a
    // half-disposed layout. `bg_` is disposed separately because `build` moves it out of `ui_`.
    Util::disposeDisplay(std::exchange(ui_, nullptr));
    Util::disposeDisplay(std::exchange(bg_, nullptr));
}

void UISaveSelect::loadRet(const Value& libObj) {
    if (isDisposed()) return;

    Log::debug("加载记录选择界面完成", Log::TIP);
    const bool isShown = guard("记录选择界面异常:", [&] {
        if (!ui_) build(libObj);
        Util::root()->addChild(this);
        fadeTo(1, kFadeInSeconds);
        // Emptied before the call, since `flushData` may store the role again when it has to
        // reload.
        if (const Value role = std::exchange(fData_, nullptr)) flushData(role);
    });
    if (!isShown) reload();
}

void UISaveSelect::build(const Value& libObj) {
    ui_ = make<ZUI>(libObj);
    ui_->setTouchable(true);

    bg_ = ui_->child("bg");
    // Added before `ui_` so that it lies beneath the slots. It is scaled to cover the stage and
    // centred across it: a width of 1136 on a stage of 960 gives an x of -88.
    addChild(bg_);
    scaleToCover(*bg_, Util::stageW, Util::stageH);
    bg_->setX(halved(Util::stageW - bg_->width()));

    setItems();
    addChild(ui_);
}

void UISaveSelect::fadeTo(double alpha, double seconds, const Function& onComplete) {
    // Closing during the fade-in would otherwise leave two tweens pulling `alpha` in opposite
    // directions.
    Tween::cancel(fade_);
    fade_ = Tween::to(this, seconds, {{"alpha", alpha}}, {.transition = "easeOut", .onComplete = onComplete});
}

// The slots.

void UISaveSelect::setItems() {
    const auto slots = ui_->child<Sprite>(kSlots)->children();
    // A refresh finds its slot by the role, so none may still hold one that has moved up.
    for (const auto& slot : slots) slot.as<ZClip>()->obj = nullptr;

    bool hasNewRoleSlot = false;
    for (int i = 0; i < std::ssize(slots); ++i) {
        const bool isFilled = setItem(slots[i].as<ZClip>(), i).isPresent();
        // Of the empty slots only the first is shown, as the place for a new role. With two roles
        // in four slots, the third is offered and the fourth hidden; with all filled, none is
        // offered.
        slots[i]->setVisible(isFilled || !std::exchange(hasNewRoleSlot, true));
    }
}

// Runs again on the same slots after a deletion, so it sets each child for both cases and does not
// rely on the layout's initial state.
Value UISaveSelect::setItem(const Ref<ZClip>& slot, int i) {
    const Value role = i < arr_.size() ? arr_[i] : Value();
    const bool isFilled = role.isPresent();
    slot->obj = role;
    slot->addEventListener(TouchEvent::TOUCH, bind(&UISaveSelect::touchHandle));
    showJobPictures(*slot, role.opt("job").toInt());

    const bool canDelete = isFilled && (Util::isDebugConfig() || Util::isShowStats);
    setChildVisible(slot, kDeleteButton, canDelete);
    if (canDelete)
        listenToChild(slot, kDeleteButton, ButtonLogic::EVENT_CLICK, bind(&UISaveSelect::clickHandle));

    // Must come before `flushData`, which replaces this title with gold and diamonds when the save
    // is already known.
    setChildText(slot, "title_txt", fmt::format("存档 {}", i + 1));
    setChildVisible(slot, "empty_txt", !isFilled);
    setChildVisible(slot, "lv_txt", isFilled);
    setChildVisible(slot, "name_txt", isFilled);
    if (isFilled) {
        setChildText(slot, "name_txt", role["roleName"].str());
        flushData(role);
    }
    return role;
}

void UISaveSelect::getInfoDataRet(int type, const Value& data, const Value& role) {
    // A reply of another type is dropped, and the slot goes on showing that it is reading.
    if (isDisposed() || type != 1) return;

    // Removing the old entry first keeps at most one save for each role.
    std::erase_if(c_, [&](const auto& entry) { return entry.first.same(role); });
    c_.emplace_back(role, data);
    flushData(role);
}

Value UISaveSelect::saveDataOf(const Value& role) const {
    const auto found = std::ranges::find_if(c_, [&](const auto& entry) { return entry.first.same(role); });
    return found == c_.end() ? Value() : found->second;
}

void UISaveSelect::flushData(const Value& role) {
    if (isDisposed()) return;
    if (!ui_) {
        // Holds just the latest role, which is enough: the saves are all in `c_`, and `setItems`
        // flushes every filled slot once the layout is built.
        fData_ = role;
        return;
    }

    guard("flushDataErr:", [&] {
        const auto slots = ui_->optionalChild<Sprite>(kSlots);
        if (!slots) {
            Log::debug("没有找到内容影片剪辑", Log::ERROR);
            fData_ = role;
            return reload();
        }
        for (const auto& child : slots->childrenFromTop()) {
            const auto slot = child.as<ZClip>();
            if (!slot || !slot->obj.same(role)) continue;
            guard("flushDataForErr:", [&] { showSaveData(slot); });
            break;
        }
    });
}

void UISaveSelect::showSaveData(const Ref<ZClip>& slot) const {
    const Value data = saveDataOf(slot->obj);
    if (data.isAbsent()) return setChildText(slot, "lv_txt", "正在读取中...");

    // The level is worked out from the total experience, not read from the save.
    const Value level = RoleInfo::getInstance()->getLevelInfoFromExp(data["totalExp"].toInt());
    setChildText(slot, "lv_txt", fmt::format("等级 : {}", level["lv"]));
    setChildText(slot, "title_txt",
                 fmt::format("金币 : {}      钻石 : {}", data["gold"].toInt(), data["diamond"].toInt()));
}

void UISaveSelect::touchHandle(const TouchEvent& event) {
    if (event.touch()->phase != TouchPhase::began) return;

    const Value role = event.currentTarget.as<ZClip>()->obj;
    const auto driver = GameConnect::getInstance();
    // An empty slot carries no role, and pressing it registers a new one.
    role.isPresent() ? driver->setLocalData(role) : driver->autoRegisterRole();
    close();
}

// Deleting a role.

void UISaveSelect::clickHandle(const Event& event) {
    // The event comes from the button, whose parent is the slot. The role is taken now and handed
    // from step to step, so the deletion does not depend on what the slot holds later.
    const Value role = Ref(event.currentTarget.as<DisplayObject>()->parent()).as<ZClip>()->obj;
    ZAlert::show(
        fmt::format("是否要删除“{}”的记录，<font color='#FF0000'>注意，记录删除以后是无法恢复的！</font>",
                    role["roleName"]),
        ZAlert::OK | ZAlert::CANCEL, bind(&UISaveSelect::selectRet), role);
}

void UISaveSelect::selectRet(int type, const Value& role) {
    if (type != ZAlert::OK) return;
    // The captured reference keeps the object alive until the timer fires, even if the screen is
    // disposed first; `askAgain` then checks for that.
    ZSetTimeout::setTimeout([self = Ref(this), role] { self->askAgain(role); }, kSecondQuestionMs);
}

void UISaveSelect::askAgain(const Value& role) {
    // A slot may have been pressed between the two questions, perhaps this very one.
    if (isDisposed() || !touchable()) return;
    ZAlert::show(
        fmt::format("再次确认是否要删除“{}”的记录！<font color='#FF0000'>记录删除以后是无法恢复的！</font>",
                    role["roleName"]),
        ZAlert::OK | ZAlert::CANCEL, bind(&UISaveSelect::deleteCheckRet), role);
}

void UISaveSelect::deleteCheckRet(int type, const Value& role) {
    if (type != ZAlert::OK || isDisposed()) return;

    ZMaskLoading::getInstance()->show({}, fmt::format("正在删除“{}”的记录...", role["roleName"]));
    Util::saveSDK("记录删除", Value::record({{"删除数", 1}}));
    // The version list has to be fetched before the role is deleted, as it names the records to
    // blank. The mask stays up until the last reply or a refusal.
    sendAbout(role, "getJsonVersion", bind(&UISaveSelect::getJsonVersionRet));
}

void UISaveSelect::getJsonVersionRet(const Value& reply, const Value& role) {
    if (isDisposed()) return;
    if (reply["type"] == "error") return reportRefusal(reply);

    eraseRecords(role, reply["data"]);
    sendAbout(role, "deleteRole", bind(&UISaveSelect::sendRemoveRet));
}

void UISaveSelect::sendRemoveRet(const Value& reply, const Value& role) {
    if (isDisposed()) return;
    if (reply["type"] == "error") return reportRefusal(reply);

    std::erase_if(c_, [&](const auto& entry) { return entry.first.same(role); });
    // The later roles move up when the slots are refilled: without B, the list A, B, C puts C in
    // the second slot and frees the third. Their saves come from `c_`, with no new request.
    arr_.as<List>()->remove(role);
    setItems();
    ZMaskLoading::getInstance()->close();
}

}  // namespace quorin
