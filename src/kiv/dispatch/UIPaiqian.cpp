/*
 * Shows the scenes open for dispatch as a scrolling list and rebuilds all rows on each refresh.
 * flush() empties the list and has the record's version checked, recordRet() reads the record and
 * asks for the stars of the scenes, and starRet() builds the rows from both. The two answers come
 * through callbacks, so each first checks that the screen is still there and that no newer refresh
 * has begun. The scroll position is kept across the rebuild.
 */
#include "kiv/dispatch/UIPaiqian.h"

#include <vector>

#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/dispatch/PaiqianItem.h"
#include "kiv/dispatch/PaiqianLogic.h"
#include "logic/rules/Scenes.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "派遣界面";
constexpr std::string_view kCellLibrary = "UIBag.zmc";
constexpr double kMaskAlpha = 0.5;
constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;

const auto kMembers = defineClass<UIPaiqian, Sprite>("kiv.UIPaiqian")
                          .staticProperty("instance", [] { return UIPaiqian::instance; })
                          .field("pqData", &UIPaiqian::pqData)
                          .method("flush", &UIPaiqian::flush)
                          .method("close", &UIPaiqian::close);

}  // namespace

Ref<UIPaiqian> UIPaiqian::instance;

Ref<UIPaiqian> UIPaiqian::getInstance() {
    return Util::managedInstance(instance);
}

Value UIPaiqian::show() {
    if (isShowing() || isDispose()) return Value(this);
    SaveLogic::getInstance()->saveObjectToLocal(PaiqianLogic::kOpenedKey, ZSetTimeout::getNow());
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->flushPQNew();
    // The drop slots come from the bag's library, which is asked for first.
    ZAssetManager::load(std::string(kCellLibrary), "ui", nullptr);
    open({.layout = std::string(kLayout),
          .maskAlpha = kMaskAlpha,
          .isModal = true,
          .entry = kit::Entry::fadeWhole,
          .fadeSeconds = kFadeOutSeconds,
          .fadeInSeconds = kFadeInSeconds,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIPaiqian::build() {
    ui()->onClick("close_btn_弹动", bind(&UIPaiqian::close));
    const Rect box = ui()->areaBox("内容");
    // flush() uses the list without a check as soon as ui() exists, so it has to be made here.
    list_ = make<ZScrollPanel>(ZScrollPanel::kVertical);
    list_->name = "list";
    list_->setPosition(box.x, box.y);
    list_->setSize(box.width, box.height);
    ui()->addChild(list_);
}

void UIPaiqian::enter() {
    // Must come before the bounds are taken, since `tp` is measured on the stage from where the
    // layout lies.
    ui()->setPosition(restingPlace());
    if (const auto target = ui()->optionalChild("ico")) {
        const Rect bounds = target->getBounds(nullptr);
        tp = bounds.center();
    }
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->showBag(Value(this));
    // Guarded, so that a failing plugin does not keep the screen from entering and filling its
    // rows.
    guard("uiShowTopErr:", [&] { Util::callPlugin("uiShowTop", true, Value(this)); });
    kit::Screen::enter();
    flush();
}

void UIPaiqian::flush() {
    if (!ui() || isDispose()) return;
    // Read while the rows are still there; starRet() sets it again once the new ones are in.
    scrollY_ = list_->scrollY();
    // The rows are disposed while the list still holds them, as after clear() nothing here could
    // reach them.
    for (const auto& row : list_->items()) row->dispose();
    list_->clear();
    ui()->setChildVisible("tip_txt", true);
    // Two refreshes in quick succession take the numbers 1 and 2. The answer to the first then
    // finds `flushes_` at 2 and gives up, so rows aren't added twice.
    const int asked = ++flushes_;
    // The reference keeps the screen's object alive until the answer is in, even if it has been
    // closed by then.
    const Ref<UIPaiqian> self = this;
    SaveLogic::getInstance()->checkServerVerFromKey(PaiqianLogic::kRecordKey, Function([self, asked] {
                                                        if (self->isDispose() || asked != self->flushes_)
                                                            return;
                                                        self->recordRet();
                                                    }));
}

void UIPaiqian::recordRet() {
    pqData = PaiqianLogic::readAll();
    const Ref<UIPaiqian> self = this;
    // Takes the current number without raising it, because this is the second half of the same
    // refresh.
    const int asked = flushes_;
    GameUtil::getAllSceneStar(Function([self, asked](const Value& scenes) {
        if (self->isDispose() || !self->ui() || asked != self->flushes_) return;
        self->starRet(scenes);
    }));
}

void UIPaiqian::starRet(const Value& scenes) {
    ui()->setChildVisible("tip_txt", false);
    std::vector<Value> entries;
    for (const Value& scene : scenes.items()) entries.push_back(scene);
    // Sorted downwards and then walked from the back, the rows come out by rising `order`: 1, 3, 2
    // is sorted to 3, 2, 1 and added as 1, 2, 3. Scenes with an equal `order` end up in the
    // reverse of the order they came in.
    stableSort(entries,
               [](const Value& a, const Value& b) { return a["order"].toNumber() > b["order"].toNumber(); });
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // No star means that the scene is not cleared yet, so it gets no row.
        if ((*entry)["star"].toNumber() == 0) continue;
        list_->addChild(make<PaiqianItem>(list_, *entry, pqData));
    }
    list_->setScrollY(scrollY_);
}

void UIPaiqian::close() {
    // Stops here when beginClose() refuses, so the bag and the plugin are not told again.
    if (!beginClose()) return;
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->hiddenBag(Value(this));
    guard("uiShowTopErr:", [&] { Util::callPlugin("uiShowTop", false, Value(this)); });
    startLeaving();
    sendClose();
    finishClose();
}

void UIPaiqian::forget() {
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->hiddenBag(Value(this));
    // The list is missing if the screen goes before build() has run.
    if (list_) {
        for (const auto& row : list_->items()) row->dispose();
        list_->dispose();
    }
    list_ = nullptr;
    pqData = nullptr;
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
