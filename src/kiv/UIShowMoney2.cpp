/*
 * Loads a library and builds from it a bar with gold, power and diamond figures that follow
 * RoleInfo. A call to show starts the load, and loadRet builds the bar, fills it through flush,
 * hands it over or fades it in, and then serves the calls that queued meanwhile. Each figure goes
 * through setFigure, which measures the untouched layout once, and layoutFigure, which widens the
 * box to the left and shifts the groups beyond it. While power is below full, a one-second timer
 * runs tick to write the time left until the next point.
 */
#include "kiv/UIShowMoney2.h"

#include <algorithm>
#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIUtil.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin {
namespace {

using C = UIShowMoney2;

constexpr std::string_view kLibrary = "UIMoney2.zmc";
constexpr double kFadeSeconds = 1;
constexpr double kTickMs = 1000;
// From this power upwards the countdown is hidden and its timer stays stopped.
constexpr double kFullPower = 100;
constexpr double kGroupGap = 20;
/// The gold's lower denominations have two digits each.
constexpr size_t kDenominationDigits = 2;

const auto kMembers =
    defineClass<C, Object>("kiv.UIShowMoney2")
        .method("show", &C::show, {0, nullptr})
        .method("setPosition", &C::setPosition, {{}, {}, "linear"})
        .method("flush", &C::flush)
        .staticFunction("getInstance", Function([] { return UIShowMoney2::getInstance(); }));

/// The last two characters of a text, and what stands before them ("0" when nothing does).
std::pair<std::string, std::string> splitLow(const std::string& text) {
    if (text.size() <= kDenominationDigits) return {text, "0"};
    return {text.substr(text.size() - kDenominationDigits),
            text.substr(0, text.size() - kDenominationDigits)};
}

}  // namespace

Ref<UIShowMoney2> UIShowMoney2::instance;

Ref<UIShowMoney2> UIShowMoney2::getInstance() {
    return Util::managedInstance(instance);
}

void UIShowMoney2::construct() {
    // Paired with removeUICatch in dispose.
    UIUtil::showUICatch(Value(this));
}

void UIShowMoney2::show(double px, const Function& loadFinRet) {
    if (isDisposed()) return;
    if (isLoading_) {
        // Queued because px_ and loadFinRet_ belong to the load under way until loadRet has used
        // them.
        queue_.push_back({px, loadFinRet});
        return;
    }
    if (ui_ && !ui_->isDisposed() && loadFinRet) {
        // A live bar is handed over again without a new load; px has no effect on this path.
        guardQuietly([&] { loadFinRet(ui_); });
        return;
    }
    // A bar that this object put on the screen itself gives way to the new one; one handed to a caller
    // stays the caller's.
    if (ui_ && !loadFinRet_ && ui_->parent() == Util::root()) ui_->dispose();
    ui_ = nullptr;
    // The entries are keyed by the fields of the old bar and hold its measures, so they must not
    // outlive it.
    growth_.clear();
    Tween::cancel(t_);
    if (RoleInfo::instance)
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::dataChangeHandle));
    px_ = px;
    loadFinRet_ = loadFinRet;
    // Set before the load is requested, so that a loadRet arriving during loadStart would not have
    // its reset overwritten.
    isLoading_ = true;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&C::loadRet));
    assets->loadStart();
}

void UIShowMoney2::loadRet(const Value& libObj) {
    if (isDisposed()) return;
    isLoading_ = false;
    if (libObj.isAbsent()) {
        // Nothing to show, now or for those who waited; the reader has named the missing file.
        queue_.clear();
        // With ui_ still null, the next show starts a fresh load.
        return;
    }
    ui_ = make<ZUI>(libObj);
    ui_->setTouchable(true);
    bar_ = ui_->child("ui");
    // The widths must be read before flush, which stretches the backgrounds; layoutFigure later
    // takes the growth of a group as its width less this one.
    moneyW_ = groupPart("money")->width();
    powerW_ = groupPart("power")->width();
    diamondW_ = groupPart("diamond")->width();
    // Read before px_ is applied, so setPosition(1) returns to the library's own place and not to
    // px_. A px_ of 0 keeps that place.
    barX_ = bar_->x();
    if (px_ != 0) bar_->setX(px_);

    flush();
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::dataChangeHandle));
    if (loadFinRet_) {
        guardQuietly([&] { loadFinRet_(ui_); });
    } else {
        ui_->setAlpha(0);
        Util::root()->addChild(ui_);
        t_ = Tween::to(Value(ui_), kFadeSeconds, {{"alpha", 1}});
    }
    // Every call that waited for the load is served in its turn; one that starts another load leaves the
    // rest waiting for that.
    while (!queue_.empty() && !isLoading_ && !isDisposed()) {
        // Copied and removed before show runs, since a callback started from there can itself add
        // to queue_. A queued call with a callback receives the bar just built; one without starts
        // another load.
        const Call call = queue_.front();
        queue_.erase(queue_.begin());
        show(call.px, call.loadFinRet);
    }
}

Ref<DisplayObject> UIShowMoney2::groupPart(std::string_view path) const {
    return needChild(bar_, path);
}

void UIShowMoney2::dataChangeHandle(const Event&) {
    flush();
}

void UIShowMoney2::flush() {
    if (isDisposed() || !ui_) return;
    guardQuietly([&] {
        const auto role = RoleInfo::getInstance();
        // Gold 12345 splits into 45 and 123, then 123 into 23 and 1, for m1_txt, m2_txt and
        // m3_txt. With 10005 the low part "05" is shown as 5. Gold 7 leaves "0" for both higher
        // places.
        const auto [low, carried] = splitLow(std::to_string(role->gold()));
        const auto [middle, high] = splitLow(carried);
        const auto money = groupPart("money");
        setChildText(money, "m1_txt", Value(low).toInt());
        setChildText(money, "m2_txt", Value(middle).toInt());
        setFigure(findChild<ZTextField>(money, "m3_txt"), findChild(money, "ico"), findChild(money, "ico2"),
                  findChild(money, "bg"), Value(high).toInt());

        showPower();
        // Ticks at once, so the time text does not wait a second for the timer.
        refreshCountdown(true);

        const auto diamond = groupPart("diamond");
        setFigure(findChild<ZTextField>(diamond, "num_txt"), findChild(diamond, "ico"),
                  findChild(diamond, "add_btn_弹动"), findChild(diamond, "bg"), role->diamond());
    });
}

void UIShowMoney2::showPower() {
    const auto power = groupPart("power");
    setFigure(findChild<ZTextField>(power, "num_txt"), findChild(power, "ico"),
              findChild(power, "add_btn_弹动"), findChild(power, "bg"),
              toInt(RoleInfo::getInstance()->power()));
}

void UIShowMoney2::setFigure(const Ref<ZTextField>& field, const Ref<DisplayObject>& left,
                             const Ref<DisplayObject>& right, const Ref<DisplayObject>& bg,
                             const Value& text) {
    // The right-hand part may be missing; without the field, the left part or the background the
    // figure is left alone.
    if (!field || !left || !bg) return;
    // Measured only on the first call, before the text is set and auto-sizing is on; later calls
    // would measure a layout already stretched and let the offsets drift.
    if (!growth_.contains(field.get())) {
        const Rect box = field->bounds();
        growth_[field.get()] = {.ca = box.x - left->x(),
                                .cb = right ? right->x() - box.right() : 0,
                                .minW = box.width,
                                .srcX = box.x,
                                .bgx = box.x - bg->x(),
                                .bgw = bg->x() + bg->width() - box.right(),
                                .a = left,
                                .bg = bg,
                                .group = field->parent()};
        field->isAutoSize = true;
        field->addEventListener(ZTextField::EVENT_UPDATE_NUM, bind(&C::numHandle));
    }
    field->setText(text);
    layoutFigure(field);
}

void UIShowMoney2::numHandle(const Event& event) {
    // Lays the figure out again when the field itself reports a change, outside setFigure.
    if (const auto field = event.target.as<ZTextField>()) layoutFigure(field);
}

void UIShowMoney2::layoutFigure(const Ref<ZTextField>& field) {
    const auto found = growth_.find(field.get());
    if (found == growth_.end() || isDisposed()) return;
    const Growth& g = found->second;
    const double textW = field->width();
    const double w = std::max(textW, g.minW);
    // The right edge stays fixed and growth goes left. For a field at 40 with minW 60, a text 80
    // wide gives left 20, and icon and background move 20 left with it. A text 30 wide keeps left
    // at 40 and is centred at 55.
    const double left = g.srcX + g.minW - w;
    g.a->setX(left - g.ca);
    g.bg->setX(left - g.bgx);
    g.bg->setWidth(w + g.bgw + g.bgx);
    field->setX(left + std::floor((w - textW) / 2));

    const auto money = groupPart("money");
    const auto power = groupPart("power");
    const auto diamond = groupPart("diamond");
    const auto follow = [](const Ref<DisplayObject>& leader, double leaderW, const Ref<DisplayObject>& next,
                           double nextW) {
        // A leader at 300 that grew from 100 to 130 puts a next group 80 wide at 300 - 30 - 20 -
        // 80 = 170. The original width of the next group is used because its own growth also runs
        // left of its x.
        next->setX(leader->x() - (leader->width() - leaderW) - kGroupGap - nextW);
    };
    if (g.group == money) {
        // Power must move first, since the second step reads its new x. Nothing follows diamond,
        // so its growth moves no group.
        follow(money, moneyW_, power, powerW_);
        follow(power, powerW_, diamond, diamondW_);
    } else if (g.group == power) {
        follow(power, powerW_, diamond, diamondW_);
    }
}

void UIShowMoney2::refreshCountdown(bool isTickNow) {
    // Clearing first keeps at most one interval running, however often flush comes here.
    Timer::clear(timer_);
    timer_ = 0;
    const auto time = findChild(groupPart("power"), "time");
    if (!time) return;
    if (RoleInfo::getInstance()->power() >= kFullPower) {
        time->setVisible(false);
        return;
    }
    time->setVisible(true);
    timer_ = Timer::setInterval(bind(&C::tick), kTickMs);
    if (isTickNow) tick();
}

void UIShowMoney2::tick() {
    if (isDisposed() || !ui_) return;
    guardQuietly([&] {
        const auto role = RoleInfo::getInstance();
        const double interval = Util::staticObj["powerRecoverTime"].toNumber();
        // Written as a negation so that NaN is turned away too, along with zero and negative
        // intervals.
        if (!(interval > 0)) return;
        const double elapsed = ZSetTimeout::getNow() - role->powerTime();
        const double whole = std::trunc(elapsed / interval);
        // With an interval of 300 and 640 elapsed, whole is 2 and remaining is 300 - 40 = 260.
        const double remaining = interval - (elapsed - whole * interval);
        // The remaining time falls from tick to tick, so a rise, say from 5 to 299, marks a new
        // interval. NaN means there is no earlier reading to compare with.
        if (!std::isnan(lastRemaining_) && lastRemaining_ < remaining) {
            // The countdown wrapped: a point has come back.
            showPower();
            lastRemaining_ = remaining;
            // Stops the timer if power is now full. No immediate tick is asked for, because this
            // one goes on to write the text.
            refreshCountdown(false);
        }
        lastRemaining_ = remaining;
        setChildText(groupPart("power"), "time/time_txt", Util::getTimeToString(remaining, 1));
    });
}

void UIShowMoney2::setPosition(int type, double time, std::string_view transition) {
    if (!bar_ || !ui_) return;
    Tween::cancel(positionT_);
    // Type 1 goes back to the library's place; any other type goes to the x of the area "坐标", or
    // also back if that area is absent.
    double x = barX_;
    if (type != 1) {
        if (const Value area = ui_->getCurrAreaById("坐标"); area.isPresent()) x = area["x"].toNumber();
    }
    positionT_ = Tween::to(Value(bar_), time, {{"x", x}}, {.transition = transition, .instantIfZero = true});
}

void UIShowMoney2::dispose() {
    if (isDisposed()) return;
    // Comes first so that a late loadRet, tick or flush finds the object disposed and returns.
    Object::dispose();
    if (ui_) {
        // The library is reached through ui_, so it is released before ui_ goes. Unlike show, this
        // also disposes a bar that was handed to a caller.
        ZAssetManager::getInstance()->disposeLib(ui_->libObj());
        ui_->dispose();
    }
    Tween::cancel(t_);
    Tween::cancel(positionT_);
    if (RoleInfo::instance)
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::dataChangeHandle));
    Timer::clear(timer_);
    timer_ = 0;
    queue_.clear();
    growth_.clear();
    UIUtil::removeUICatch(Value(this));
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
