/*
 * Stateless helpers over a layout that the caller passes in: they look up named parts, fit the
 * head list into a marked area, load a figure, build a burst and clear layers on leaving. No state
 * is kept here between calls, so the timing and the returned emitter are the caller's business.
 */
#include "kiv/recruit/RecruitLayout.h"

#include <numbers>

#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "movie/particle/ZEmitterSystem.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "ui/component/HeadSelect.h"

namespace quorin::recruitLayout {

Ref<ZClip> content(const Ref<ZUI>& ui) {
    return ui ? findChild<ZClip>(ui, "内容") : nullptr;
}

void placeHeads(const Ref<ZUI>& ui, const Ref<HeadSelect>& heads) {
    const auto holder = needChild<ZClip>(ui, "头像选择");
    const Rect area = areaRect(holder->getCurrAreaById(Value("头像")));
    heads->setPosition(area.x, area.y);
    heads->setSize(area.width, area.height);
    holder->addChild(heads);
}

void loadFigure(const std::string& model, const Function& ret) {
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(model, "person", ret, nullptr, nullptr, "/res", false, 0, 0, true, false);
    assets->loadStart();
}

Ref<ZEmitterSystem> makeBurst(const Ref<ZUI>& ui, double scale, Point at) {
    const auto burst = make<ZEmitterSystem>(ui->libObj(), "抽中");
    burst->setScale(scale);
    // Minus a quarter turn takes the emitter from pointing right to pointing up, as y grows
    // downward.
    burst->setRotation(-std::numbers::pi / 2);
    burst->setPosition(at.x, at.y);
    return burst;
}

void playCircle(const Ref<ZUI>& ui) {
    if (const auto circle = Util::findDisplayByName(ui, "法阵特效").as<ZClip>()) circle->gotoPlay(0);
}

void strip(const Ref<ZUI>& ui) {
    // A missing layout ends the call here, so a screen can leave before its layout exists.
    if (!ui) return;
    Util::disposeDisplay(Util::findDisplayByName(ui, "光层"));
    ui->setTouchable(false);
    const auto box = content(ui);
    if (const auto back = findChild(box, "背景")) {
        back->removeFromParent();
        Util::disposeDisplay(back);
    }
    Util::disposeDisplay(findChild(box, "info"));
}

}  // namespace quorin::recruitLayout
