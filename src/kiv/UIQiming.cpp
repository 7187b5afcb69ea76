#include "kiv/UIQiming.h"

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "platform/font/TextInput.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"
#include "ui/edit/ZEdit.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "QimingUI";
constexpr std::string_view kPanel = "ui";
constexpr std::string_view kNameBox = "名字";
constexpr std::string_view kTypedCharacters = "一-龥 A-Z a-z 0-9 ·";
constexpr double kFieldHeightScale = 1.5;
constexpr double kSlideShare = 0.3;
constexpr double kMaskOutSeconds = 0.5;
constexpr Key kStaticReadOnly = "禁止输入";
/// The confirm button takes a tap only once the dialog has come in, which takes this long, and stood a little
/// more: it comes up while the player taps through the opening story, and a tap meant for the story, landing
/// on the button, would take the offered name unseen.
constexpr double kComeInMs = 600;
constexpr double kSettleMs = 400;
/// Nor may the pointer have gone down anywhere else in this time before the tap's own press: a player who
/// taps the story on at a fast pace goes on tapping as the dialog comes, and his taps land on the button
/// after it has stood as well as before. A press on the dice is the player's own choice in the dialog and
/// counts as still.
constexpr double kRestMs = 1000;
/// A drawn name that holds a banned word is drawn again this much later.
constexpr double kRedrawMs = 1;
/// The table may hold so many banned names that drawing goes on for ever; it stops here.
constexpr int kMostDraws = 100;
/// A channel display name that begins with so many digits is an account number, not a name.
constexpr size_t kNumberPrefix = 3;

const auto kMembers = defineClass<UIQiming, Sprite>("kiv.UIQiming")
                          .staticProperty("instance", [] { return UIQiming::instance; })
                          .method("fieldText", &UIQiming::fieldText);

bool isAcceptedUnit(char16_t unit) {
    return (unit >= u'\u4E00' && unit <= u'\u9FA5') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'\u00B7';
}

std::string pick(const std::vector<std::string>& parts) {
    return parts.empty() ? std::string() : parts[Random::below(static_cast<int>(parts.size()))];
}

/// A name of the channel's account: its first three characters reading as a number mark an account number.
bool looksLikeAccountNumber(std::string_view name) {
    const std::u16string units = text::toUtf16(name);
    if (units.size() <= kNumberPrefix) return false;
    return !std::isnan(toNumber(text::fromUtf16(units.substr(0, kNumberPrefix))));
}

}  // namespace

Ref<UIQiming> UIQiming::instance;

Ref<UIQiming> UIQiming::getInstance() {
    return Util::managedInstance(instance);
}

Value UIQiming::show(const Function& next, const Value& argas) {
    if (isShowing()) return Value(this);
    if (Skip::instance) Skip::instance->hidden();
    next_ = next;
    argas_ = argas;
    open({.layout = std::string(kLayout),
          .maskAlpha = 0,
          .slideShare = kSlideShare,
          .maskOutSeconds = kMaskOutSeconds,
          .sendsClose = false});
    return Value(this);
}

void UIQiming::build() {
    ui()->setChildVisible("close_btn_弹动", false);
    const auto panel = ui()->child<ZClip>(kPanel);
    txt_ = make<ZEdit>();
    txt_->setDefaultTextFormat({.font = Util::defFontName, .color = 0xFFFFFF, .bold = true});
    txt_->setMaxChars(kLongestName);
    txt_->setRestrict(std::string(kTypedCharacters));
    if (Util::staticObj.opt(kStaticReadOnly).str() == "true") txt_->input->setEditable(false);
    panel->addChild(txt_);
    placeField();
    listenToChild(panel, "chengli_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIQiming::confirmClick));

    readNames();
    if (!nameAry_.empty()) {
        listenToChild(panel, "suiji_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIQiming::randomClick));
        firstName();
    }
    txt_->setAlpha(0);
    Util::playSound("翻页");
    readyAt_ = Clock::now() + kComeInMs + kSettleMs;
}

void UIQiming::readNames() {
    const Value table =
        ZAssetManager::getInstance()->readJson(fmt::format("/res/{}/wanjiamingzibiao.jobj", Util::vmDir));
    for (const Value& row : table.opt("Sheet1").items()) {
        for (const auto& [column, part] : row.entries()) {
            if (column.view() == "man") xingAry_.push_back(part.toText());
            if (column.view() == "name" || column.view() == "1") nameAry_.push_back(part.toText());
        }
    }
}

void UIQiming::placeField() {
    const auto panel = ui()->child<ZClip>(kPanel);
    Rect box = areaRect(panel->getCurrAreaById(Value(kNameBox)));
    const double height = std::floor(box.height * kFieldHeightScale);
    box.y = std::floor(box.y + (box.height - height) / 2);
    box.height = height;
    txt_->setBox(box);
}

void UIQiming::stepped() {
    if (!txt_ || !ui()) return;
    txt_->setAlpha(ui()->alpha());
    txt_->flushPosition();
}

void UIQiming::firstName() {
    const std::string present = RoleInfo::getInstance()->roleName();
    if (!present.starts_with(Util::emptyName)) return setFieldText(present);

    std::string displayName;
    guard("setNameErr:", [&] {
        if (const Value given = Util::userObj.opt("DisplayName"); given.isPresent())
            displayName = given.toText();
    });
    if (displayName.empty() || looksLikeAccountNumber(displayName)) return drawName(0);
    setFieldText(displayName);
}

void UIQiming::randomClick() {
    dicePressedAt_ = Input::lastTouchBeganAt();
    if (nameAry_.empty()) return;
    Timer::clear(std::exchange(drawTimer_, 0));
    drawName(0);
}

void UIQiming::drawName(int attempt) {
    drawTimer_ = 0;
    if (isDispose() || nameAry_.empty()) return;
    const std::string name = pick(nameAry_) + pick(xingAry_);
    if (!BanWord::getIsBan(name)) return setFieldText(name);
    if (attempt + 1 < kMostDraws)
        drawTimer_ = Timer::setTimeout(Function([this, self = Ref(this), attempt] { drawName(attempt + 1); }),
                                       kRedrawMs);
}

std::string UIQiming::fieldText() const {
    return txt_ ? txt_->text() : std::string();
}

void UIQiming::setFieldText(std::string_view text) {
    if (txt_) txt_->setText(text);
}

// The rules of a name.

std::string UIQiming::withoutBlanks(std::string_view typed) {
    std::u16string units = text::toUtf16(typed);
    std::erase_if(units, [](char16_t unit) { return unit == u' ' || unit == u'\u3000'; });
    return text::fromUtf16(units);
}

MaybeText UIQiming::checkName(std::string_view typed) {
    if (text::toUtf16(typed).size() > kLongestName) return "名字最长不能超过10个字符";
    const std::u16string name = text::toUtf16(withoutBlanks(typed));
    if (name.empty() || !std::ranges::all_of(name, isAcceptedUnit)) return "名字不符合格式请重新写...";
    if (const MaybeText word = BanWord::getIsBanTyped(text::fromUtf16(name)))
        return fmt::format("您输入的名字包含敏感词“{}”，请更换一个别的吧。", *word);
    return std::nullopt;
}

bool UIQiming::isTapRested() const {
    const double pressedAt = Input::lastTouchBeganAt();
    const double before = Input::touchBeganBeforeAt();
    return isNaN(pressedAt) || isNaN(before) || before == dicePressedAt_ || pressedAt - before >= kRestMs;
}

void UIQiming::confirmClick() {
    if (isDispose() || !txt_ || Clock::now() < readyAt_ || !isTapRested()) return;
    const std::string typed = txt_->text();
    if (typed.empty()) return Util::showTip("名字不能为空");
    const auto role = RoleInfo::getInstance();
    if (typed == role->roleName()) return close();

    if (const MaybeText refusal = checkName(typed)) {
        const bool isFormat = !refusal->starts_with("您输入");
        ZAlert::show(*refusal, isFormat ? ZAlert::OK : ZAlert::CANCEL);
        return;
    }
    waiting_ = ZAlert::show("正在设置名字，请稍后...", ZAlert::NONE);
    role->setRoleName(withoutBlanks(typed), bind(&UIQiming::nameRet));
}

void UIQiming::nameRet(const Value& reply) {
    ZAlert::close(waiting_);
    waiting_ = nullptr;
    if (isDispose()) return;
    if (reply.opt("type").str() == "result") return close();
    ZAlert::show("用户名已经存在，请换一个名字");
}

// Leaving.

void UIQiming::close() {
    if (isDispose() || !ui()) return;
    Util::playSound("翻页");
    kit::Screen::close();
    // At once, not when the dialog has gone: the story goes on while it slides away.
    callNext();
}

void UIQiming::gaveUp() {
    callNext();
}

void UIQiming::callNext() {
    if (std::exchange(hasCalledNext_, true)) return;
    const Function next = std::exchange(next_, nullptr);
    if (!next) return Log::debug("没有找到Next函数");
    std::vector<Value> args;
    if (argas_.isList()) {
        for (const Value& each : argas_.items()) args.push_back(each);
    }
    guard("UIQimingNextErr:", [&] { next.apply(args); });
}

void UIQiming::forget() {
    Timer::clear(std::exchange(drawTimer_, 0));
    if (txt_) txt_->dispose();
    txt_ = nullptr;
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
