/*
 * Keeps a list of fighters and gives each a status panel once the panel library has loaded. show()
 * adds an entry without a panel and requests the library; loadRet() creates the missing panels,
 * runs the callers' callbacks and calls layout(). When a panel is disposed, its entry leaves the
 * list and the rest close up. All of this works on `entries_`, which stays in the order of the
 * show() calls.
 */
#include "kiv/UISelfLogic.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "game/fighter/BasicPerson.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/component/UISoulInfo.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIRoleInfo.zmc";
constexpr double kMoveSeconds = 1;
/// Design units, times `powerScale`.
constexpr double kGap = 50;
constexpr double kTop = 50;
constexpr double kLeft = 10;
/// What the row leaves free of the screen's width.
constexpr double kReserved = 350;

}  // namespace

Ref<UISelfLogic> UISelfLogic::instance;

Ref<UISelfLogic> UISelfLogic::getInstance() {
    return Util::managedInstance(instance);
}

void UISelfLogic::construct() {
    // dispose() takes this registration back.
    Util::addTurnStageDispose(Value(this));
}

void UISelfLogic::show(const Ref<BasicPerson>& bp, const Function& showFinRet, const Value& showFinArgas) {
    if (isDisposed() || !bp) return;
    // A fighter already listed is ignored, and so is the callback of the repeated call.
    if (std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.bp == bp; })) return;
    entries_.push_back({bp, showFinRet, showFinArgas, nullptr, nullptr});
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&UISelfLogic::loadRet));
    assets->loadStart();
}

void UISelfLogic::loadRet(const Value& libObj) {
    if (isDisposed() || libObj.isAbsent()) return;
    for (size_t i = entries_.size(); i-- > 0;) {
        // One load can serve several show() calls, so entries that already have their panel are
        // passed over.
        if (entries_[i].usi) continue;
        const auto panel = make<UISoulInfo>(entries_[i].bp, nullptr);
        entries_[i].usi = panel;
        panel->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&UISelfLogic::panelDisposeHandle));
        panel->setPosition(kLeft * Util::powerScale, kTop * Util::powerScale);
        Util::root()->addChild(panel);
        // A copy, because the callback may call show() and grow `entries_`, which would leave a
        // reference dangling.
        const Entry entry = entries_[i];
        if (entry.showFinRet) {
            guard("UISelfLogicErr:", [&] {
                std::vector<Value> arguments{Value(panel)};
                for (const Value& argument : entry.showFinArgas.items()) arguments.push_back(argument);
                entry.showFinRet.apply(Args(arguments.data(), arguments.size()));
            });
        }
        // Taken from the first panel before layout() narrows it; NaN means not measured yet.
        if (std::isnan(maxItemW_)) maxItemW_ = panel->width();
    }
    layout();
}

void UISelfLogic::layout() {
    const double n = static_cast<double>(entries_.size());
    if (n == 0) return;
    const double gap = kGap * Util::powerScale;
    // With a scale of 1, a stage 1050 wide and three entries, each gets (1050 - 350 - 100) / 3 =
    // 200, and the panels go to x 50, 300 and 550. Entries still waiting for a panel count in the
    // share but take no place.
    double width = (Util::stageW - kReserved * Util::powerScale - (n - 1) * gap) / n;
    if (!std::isnan(maxItemW_)) width = std::min(width, maxItemW_);
    double x = gap;
    for (auto& entry : entries_ | std::views::reverse) {
        if (!entry.usi) continue;
        entry.usi->setWidth(width);
        // Stops the earlier slide, which would otherwise pull the same panel towards its old x.
        Tween::cancel(entry.t);
        entry.t =
            Tween::to(Value(entry.usi), kMoveSeconds, {{"alpha", 1}, {"x", x}}, {.transition = "easeOut"});
        x += width + gap;
    }
}

void UISelfLogic::panelDisposeHandle(const Event& event) {
    if (isDisposed()) return;
    const auto gone = event.target.as<UISoulInfo>();
    const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.usi == gone; });
    if (found == entries_.end()) return;
    Tween::cancel(found->t);
    entries_.erase(found);
    layout();
}

void UISelfLogic::dispose() {
    if (isDisposed()) return;
    // Comes before the panels are disposed: each of them reports to panelDisposeHandle(), which
    // must find this object disposed and leave the row alone.
    Object::dispose();
    Util::removeTurnStageDispose(Value(this));
    for (auto& entry : std::exchange(entries_, {})) {
        Tween::cancel(entry.t);
        if (entry.usi) entry.usi->dispose();
    }
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
