/*
 * Lets the player in through a form or one of four local slots, and hands the account to
 * GameConnect. show either logs straight in or calls flush, which loads the layout; at full
 * progress the screen is built and faded in, and the parts found in the layout decide between form
 * and slots. Both ways end in loginStart, which saves the account, logs in and disposes the
 * screen. The slot functions share one SaveLogic store and switch its key, so readSlot has to set
 * the key back.
 */
#include "ui/account/Login.h"

#include "game/ui/ZUI.h"
#include "logic/session/GameConnect.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/Centering.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"
#include "ui/edit/ZEdit.h"

namespace quorin {
namespace {

constexpr std::string_view kLibraryName = "LoginUI.zmc";
constexpr double kFadeSeconds = 0.2;

constexpr int kSlotCount = 4;
constexpr std::string_view kSlotPrefix = "save_";
constexpr std::string_view kDeleteButton = "删除_btn_弹动";

constexpr std::string_view kDefaultUser = "quorinhost";
constexpr std::string_view kTypedCharacters = "一-龥 A-Z a-z 0-9 ·";
constexpr int kMaxTyped = 10;
/// An input is this much taller than its area.
constexpr double kInputHeightScale = 1.5;

const auto kClass = defineClass<Login>("ui.Login")
                        .staticFunction("getInstance", Login::getInstance)
                        .staticProperty("instance", [] { return Login::instance; });

/// What the store of a local slot holds; an empty slot has no `role`.
struct SlotData {
    Value role;
    int level = 0;
};

// Slot 3 gives "3_3"; touchHandle likewise uses the number as both name and password.
std::string slotUserKey(int n) {
    return fmt::format("{0}_{0}", n);
}

/// Leaves the anonymous store open.
SlotData readSlot(int n) {
    const auto store = SaveLogic::getInstance();
    store->updateKey(slotUserKey(n));
    SlotData slot{store->getObject("roleInfo"), store->getObject("user_level").toInt()};
    store->updateKey("");
    // A store without a level of its own falls back to the role's: user_level 0 with a role level
    // of 12 gives 12.
    if (slot.level == 0) slot.level = slot.role.opt("level").toInt();
    return slot;
}

bool hasFilledSlot() {
    for (int n = kSlotCount; n >= 1; --n) {
        if (readSlot(n).role.isPresent()) return true;
    }
    return false;
}

std::string slotNumber(const DisplayObject& slot) {
    // The name has to start with the prefix: "save_3" gives "3".
    return slot.name.substr(kSlotPrefix.size());
}

Ref<ZEdit> addInput(ZClip& form, std::string_view id, std::string_view tip) {
    Rect box = areaRect(form.getCurrAreaById(id));
    box.height *= kInputHeightScale;

    const auto edit = make<ZEdit>();
    // This name is the path part by which loginClick finds the field, as in "login/pw".
    edit->name = id;
    edit->setBox(box);
    edit->setDefaultTextFormat({.font = Util::defFontName, .color = 0xFFFFFF, .bold = true});
    edit->setMaxChars(kMaxTyped);
    edit->setRestrict(std::string(kTypedCharacters));
    edit->setTip(tip);
    form.addChild(edit);
    return edit;
}

}  // namespace

Ref<Login> Login::instance;

Ref<Login> Login::getInstance() {
    return Util::managedInstance(instance);
}

Login::Login() = default;
Login::~Login() = default;

void Login::dispose() {
    if (isDisposed()) return;

    removeFromParent();
    disposeLayout();
    showFinRet_ = nullptr;
    Util::releaseInstance(instance, this);
    Sprite::dispose();
    ZAssetManager::getInstance()->disposeLib(kLibraryName);
}

void Login::disposeLayout() {
    Tween::cancel(fade_);
    Util::disposeDisplay(std::exchange(ui_, nullptr));
    Util::disposeDisplay(std::exchange(bg_, nullptr));
}

// Opening.

void Login::show(bool isOnlyShowBg, const Function& showFinRet) {
    isOnlyShowBg_ = isOnlyShowBg;
    showFinRet_ = showFinRet;
    // With all slots empty there is nothing to choose, so slot 1 is started without a screen, and
    // showFinRet is not called.
    if (!isOnlyShowBg && !hasFilledSlot()) return loginStart("1", "1");
    flush();
}

// Skips the check for filled slots; through show, a failed login with empty slots would start the
// same login again without a screen.
void Login::showAfterFailure() {
    isOnlyShowBg_ = false;
    showFinRet_ = nullptr;
    flush();
}

void Login::flush() {
    if (isDisposed()) return;

    disposeLayout();
    Util::root()->addChild(this);
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibraryName, "ui");
    assets->loadQueue(bind(&Login::onProgress));
}

void Login::onProgress(double p) {
    if (p != 1 || isDisposed()) return;

    ZLoading::disposeInstance();
    // flush has cleared the layout already, but another flush during the load may bring a second
    // call here, which then replaces what the first one built.
    disposeLayout();
    // A channel's login waits for the fade, so that comes even without a background.
    guard("loginUIErr:", [&] { build(ZAssetManager::getInstance()->getLibObj(kLibraryName)); });
    setAlpha(0);
    fade_ = Tween::to(this, kFadeSeconds, {{"alpha", 1}}, {.onComplete = bind(&Login::showComplete)});
}

void Login::build(const Value& libObj) {
    ui_ = make<ZUI>(libObj);
    bg_ = ui_->child("bg");
    // Moves the background out of ui_, so that it can show alone in background-only mode, where
    // ui_ is never added. It therefore has to be disposed on its own.
    addChild(bg_);
    scaleToCover(*bg_, Util::stageW, Util::stageH);
    if (isOnlyShowBg_) return;

    addChild(ui_);
    ui_->setTouchable(true);
    if (ui_->optionalChild("login")) {
        showForm();
    } else if (ui_->optionalChild("cont")) {
        showSlots();
    }
}

void Login::showComplete() {
    // The copy keeps the function alive while it runs, since it may dispose this screen and so
    // clear showFinRet_.
    if (const Function done = showFinRet_) guardQuietly([&] { done(); });
}

// The form.

void Login::showForm() {
    const auto form = ui_->child<ZClip>("login");
    addInput(*form, "un", "请输入用户名");
    addInput(*form, "pw", "请输入密码")->setDisplayAsPassword(true);
    ui_->onClick("login/登录_btn_弹动", bind(&Login::loginClick));
}

void Login::loginClick() {
    const std::string password = ui_->child<ZEdit>("login/pw")->text();
    std::string username = ui_->child<ZEdit>("login/un")->text();
    // Drops plain and full-width spaces, so a name of spaces alone counts as empty and takes the
    // default.
    for (const std::string_view space : {" ", "\u3000"}) username = text::replaceAll(username, space, "");
    if (username.empty()) username = kDefaultUser;

    if (password.empty()) {
        ZAlert::show("请输入密码");
    } else if (const MaybeText word = BanWord::getIsBanTyped(username)) {
        ZAlert::show(fmt::format("您输入的名字包含敏感词“{}”，请换一个试试", *word));
    } else {
        loginStart(username, password);
    }
}

// The local slots.

void Login::showSlots() {
    for (int n = kSlotCount; n >= 1; --n) {
        const auto slot = ui_->child<ZClip>(fmt::format("cont/{}{}", kSlotPrefix, n));
        // Empty slots listen too: touching one logs in under its number.
        slot->addEventListener(TouchEvent::TOUCH, bind(&Login::touchHandle));

        const auto [role, level] = readSlot(n);
        if (role.isAbsent()) {
            setChildVisible(slot, kDeleteButton, false);
            continue;
        }
        slot->obj = role;
        setChildText(slot, "label_txt", fmt::format("{} 等级:{}", role["roleName"].str(), level));
        listenToChild(slot, kDeleteButton, ButtonLogic::EVENT_CLICK, bind(&Login::clickHandle));
    }
}

void Login::touchHandle(const TouchEvent& event) {
    if (event.touch()->phase != TouchPhase::began) return;

    const std::string account = slotNumber(*event.currentTarget.as<DisplayObject>());
    loginStart(account, account);
}

void Login::clickHandle(const Event& event) {
    // The click comes from the delete button, whose parent is the slot.
    const auto slot = Ref(event.currentTarget.as<DisplayObject>()->parent()).as<ZClip>();
    // The slot number travels with the alert and comes back as delRet's n.
    ZAlert::show("是否要删除存档:" + slot->obj["roleName"].str(), ZAlert::OK | ZAlert::CANCEL,
                 bind(&Login::delRet), Value(slotNumber(*slot)).toInt());
}

void Login::delRet(int type, int n) {
    if (type != ZAlert::OK) return;

    SaveLogic::getInstance()->removeSave(slotUserKey(n));
    // Rebuilds the slots without going through show, so deleting the last save leaves the screen
    // open rather than logging in to slot 1.
    flush();
}

// Handing over.

void Login::loginStart(const std::string& username, const std::string& password) {
    // The first login disposes the screen, so a second touch or click ends here.
    if (isDisposed()) return;

    un = username;
    pw = password;
    save();
    GameConnect::getInstance()->login(un, pw);
    dispose();
}

void Login::save() const {
    const auto store = SaveLogic::getInstance();
    store->updateKey("");
    // The store moves the password into the secret store.
    store->saveObject(SaveLogic::kAccountKey, Value::record({{"un", un}, {"pw", pw}}));
}

}  // namespace quorin
