/*
 * Shows one section of fixed goods at a time as a grid of DiamondBuyItem tiles. show() opens the
 * screen or, if it is open, turns it to another section. Either way selectSection() works through
 * the tab buttons, whose event reaches showSection(), which replaces the tiles. While the screen
 * is up the map takes no touches, and dispose() gives them back.
 */
#include "kiv/shop/UIBuyDiamond.h"

#include <algorithm>
#include <cmath>

#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowBag.h"
#include "kiv/shop/DiamondBuyItem.h"
#include "kiv/shop/ShopDraw.h"
#include "logic/stage/ShowMapLogic.h"
#include "movie/clip/ZClip.h"
#include "tooles/util/Instances.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "商城界面";

}  // namespace

Ref<UIBuyDiamond> UIBuyDiamond::instance;

Ref<UIBuyDiamond> UIBuyDiamond::getInstance() {
    return Util::managedInstance(instance);
}

void UIBuyDiamond::construct() {
    section = "充值";
}

void UIBuyDiamond::show(const Value& name) {
    if (const auto bag = UIShowBag::instance) bag->closeFun();
    section = name.textOr("充值");
    // Open already: it turns to that section, and stays if it was going.
    if (ui()) {
        if (isClosing()) stayOpen();
        return selectSection();
    }
    open({.layout = std::string(kLayout),
          .maskAlpha = 0.5,
          .entry = kit::Entry::fadeWhole,
          .isRegistered = false,
          .isSceneBound = true});
}

void UIBuyDiamond::build() {
    ui()->onClick("close_btn_弹动", bind(&UIBuyDiamond::close));
    cont_ = ui()->child<ZClip>("cont");
    if (const auto map = ShowMapLogic::instance) map->setTouchable(false);
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
    const auto tabs = needChild<Sprite>(cont_, "left_btnGroup");
    tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&UIBuyDiamond::tabHandle));
    selectSection();
}

void UIBuyDiamond::selectSection() {
    const auto tabs = findChild<Sprite>(cont_, "left_btnGroup");
    const auto chosen = tabs ? tabs->getChildByName(section) : nullptr;
    // A selected tab shows its section through tabHandle(). Without such a tab, or if the
    // selection returns false, the section is shown directly.
    if (!chosen || !ButtonLogic::radioButtonSelect(chosen)) showSection(section);
}

void UIBuyDiamond::tabHandle(const Event& event) {
    if (const auto tab = event.data.as<DisplayObject>()) showSection(tab->name);
}

void UIBuyDiamond::showSection(const std::string& name) {
    section = name;
    if (!box_) {
        box_ = make<Sprite>();
        box_->name = "cont";
        cont_->addChild(box_);
    }
    clearTiles();
    const Rect area = areaRect(cont_->getCurrAreaById(Value("内容")));
    box_->setX(area.x);
    box_->setY(area.y);
    shop::Grid grid;
    for (int index = 1; index <= DiamondBuyItem::countOf(section); ++index) {
        const auto tile = make<DiamondBuyItem>(Value(section), index, Value(std::string(kLayout)));
        // The tile width is known only once a tile exists, so the first one sets the grid for the
        // rest.
        if (index == 1) grid = shop::gridOf(area.width, tile->width());
        // Tiles count from 1 but grid places from 0.
        const Point place = grid.place(index - 1, tile->height());
        tile->setX(place.x);
        tile->setY(place.y);
        box_->addChild(tile);
        tiles_.push_back(tile);
    }
}

void UIBuyDiamond::clearTiles() {
    // Each tile takes itself out of the box in its own dispose(), so the box stays for the next
    // section.
    for (const auto& tile : tiles_) tile->dispose();
    tiles_.clear();
}

void UIBuyDiamond::close() {
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    kit::Screen::close();
}

void UIBuyDiamond::dispose() {
    if (isDispose()) return;
    clearTiles();
    // Repeated from close(), since the screen can be disposed without it.
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    // build() blocked the map, so it is released only if there was a ui. This is asked before the
    // base class tears down.
    if (const auto map = ShowMapLogic::instance; map && ui()) map->setTouchable(true);
    kit::Screen::dispose();
}

void UIBuyDiamond::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
