/*
 * Picks the entries for a grid of cells and hands them to an ItemsContent once its library is
 * loaded. show stores its arguments in members, takes the list from the caller or builds it from
 * the player's record, and starts the load; loadRet makes the grid the first time and only refills
 * it later. Size set before the grid exists is kept and applied when it is made.
 */
#include "ui/UIBag.h"

#include "game/role/RoleInfo.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/ItemsContent.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIBag";
/// Item-table types: never sold, and the two kinds that the narrowest listing keeps.
constexpr double kUnsoldType = 2;
constexpr double kFoodType = 1;
constexpr double kDrinkType = 4.1;

// The defaults repeat those of the declaration in the header, and the two must be changed
// together.
const auto kMembers = defineClass<UIBag, Sprite>("com.velkor.quorin.ui.UIBag")
                          .constructor()
                          .method("show", &UIBag::show, {nullptr, 5, 10, false, 0, nullptr, 1});

}  // namespace

void UIBag::construct() {}

void UIBag::show(const Value& content, int cellsPerRow, int leastRows, bool bgOnly, int type,
                 const Value& character, double scale) {
    cv = content;
    num = cellsPerRow;
    minLine = leastRows;
    isShowBgOnly = bgOnly;
    showType = type;
    who = character;
    itemScale = scale;
    // A background-only call leaves cv as it was given, since loadRet will not pass it on.
    if (cv.isAbsent() && !isShowBgOnly) cv = listFromRecord();

    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&UIBag::loadRet));
    assets->loadStart();
}

// Both loops run from the end, so the last entries of the record come first in the bag, with all
// items ahead of the equipment.
Value UIBag::listFromRecord() const {
    const auto role = RoleInfo::getInstance();
    const Value list = Value::list();
    const Value items = role->item();
    for (int i = items.size() - 1; i >= 0; --i) {
        const Value entry = items[i];
        const Value row = role->prop.opt(entry.opt("itemId").toKey());
        // An item without a table row has no type to filter by and is left out in every listing;
        // only the unfiltered one logs it.
        if (row.isAbsent()) {
            if (showType != 1 && showType != 2) {
                Log::debug("没有找到道具:" + entry.opt("itemId").str() + "，不显示该道具", Log::TIP);
            }
            continue;
        }
        const double rowType = row.opt("type").toNumber();
        if ((showType == 1 || showType == 2) && rowType == kUnsoldType) continue;
        if (showType == 2 && rowType != kFoodType && rowType != kDrinkType) continue;
        list.push(entry);
    }
    if (showType == 2) return list;
    const Value equipment = role->equip();
    for (int i = equipment.size() - 1; i >= 0; --i) {
        const Value piece = equipment[i];
        // A piece with a position set is being worn and does not belong in the bag.
        if (piece.opt("position").truthy()) continue;
        list.push(piece);
    }
    return list;
}

void UIBag::loadRet(const Value& libObj) {
    if (isDisposed() || libObj.isAbsent()) return;
    // Columns, least rows and scale go in only at construction, so a later show with other values
    // refills the grid in its first shape.
    if (!ic) {
        ic = make<ItemsContent>(nullptr, libObj, num, minLine, false, itemScale, who);
        ic->setWidth(w_);
        ic->setHeight(h_);
        addChild(ic);
    }
    if (!isShowBgOnly) ic->showContent(cv, false, who);
}

void UIBag::setWidth(double width) {
    w_ = width;
    // Before the load the value only waits in w_, from which loadRet takes it.
    if (ic) ic->setWidth(width);
}

void UIBag::setHeight(double height) {
    h_ = height;
    if (ic) ic->setHeight(height);
}

void UIBag::dispose() {
    // A load that returns after this finds the object disposed and builds nothing.
    if (isDisposed()) return;
    if (ic) ic->dispose();
    ic = nullptr;
    cv = nullptr;
    who = nullptr;
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
