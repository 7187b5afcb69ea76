#pragma once

#include <map>

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class HandbookIco;
class Quad;
class Sprite;
class Tween;
class UIBag;
class ZBookClip;
class ZClip;
class ZUI;

/// The book of the souls that the player has tamed: on each spread a grid of twenty soul cells on the left,
/// and on the right the page of the soul last tapped, from which it is summoned, fed, revived or, in the
/// arena, challenged.
class Handbook : public EventDispatcher {
public:
    static constexpr Key EVENT_SHOW_COMPLETE = "EVENT_SHOW_COMPLETE";
    /// The cell of the soul that the book was opened at has been built; the cell.
    static constexpr Key EVENT_SELECT_ICO = "EVENT_SELECT_ICO";

    // The modes that it opens in.
    static constexpr int kBrowse = 0;
    /// Browse, and the requested cell plays its highlight.
    static constexpr int kHighlight = 1;
    static constexpr int kContractArena = 2;
    static constexpr int kRevive = 3;
    /// Tutorials: nothing is tapped, only the selection is announced.
    static constexpr int kSelectOnly = -1;

    /// Cells on one grid face, and faces in the book.
    static constexpr int kCellsPerFace = 20;
    static constexpr int kFaces = 20;
    /// The gold that an arena challenge costs.
    static constexpr int kChallengeFee = 500;

    static Ref<Handbook> instance;
    static Ref<Handbook> getInstance();

    void construct();
    void show(const MaybeText& id = {}, int type = kBrowse);
    void close();
    void dispose() override;

    void showContent(const Value& soul);
    void equip();
    void startFight();
    /// The gold that reviving a partner of that level costs.
    static double getExpendFromLV(int lv);
    /// A partner's level at that experience; 1 without a level table.
    static int getLvFromExp(double exp);
    /// The first soul, in the book's order, that the contract arena would offer a challenge on: one that the
    /// player knows, that has a cell in the book and that is not tamed yet. None when there is none.
    static MaybeText soulToChallenge();

    // Read by the tutorials.
    Ref<ZUI> ui;
    /// The right face in view {i, zm}, which carries the content page.
    Value contPageObj;
    /// The challenge button while it is shown.
    Ref<DisplayObject> tzbtn;

    MaybeText currShowID;
    int showType = kBrowse;

private:
    // Opening, faces and the grid (Handbook.cpp).
    void loadRet(const Value& libObj);
    void showEnd();
    Ref<ZBookClip> book() const;
    void paperInitHandle(const Event& event);
    void moveStartHandle(const Event& event);
    void fillFace(int index);
    void buildGrid(const Ref<ZClip>& face, int index);
    void takeItemsPanel(const Ref<ZClip>& face);
    void cellBuilt(const Ref<HandbookIco>& cell);

    // The content page (HandbookContent.cpp).
    void fillContent(const Ref<ZClip>& page, const Value& soul);
    Value fightRecord(const Value& soul, int& level) const;
    void fillSize(const Ref<ZClip>& page, const Value& monster, const Value& record);
    void fillBlocks(const Ref<ZClip>& page, const Value& soul, const Value& record);
    void takeOff();
    void revive();
    void storeFightBag(const Value& bag);
    /// The name that the partner of that soul id goes by.
    std::string soulName(const std::string& id) const;

    // Feeding items (HandbookItems.cpp).
    void openItems();
    void fillItems();
    void itemsChanged();
    void closeItems();
    void resetItemHooks();
    /// Holds the map HUD's top mode while the book is open, so that its buttons stay off the book.
    void holdTop(bool b);
    void uiStateHandle();
    void takeTop();
    Value showTipLogic(const Value& item, int count);
    void useLogic(const Value& item, int count);
    bool heal(const Value& item);
    bool feed(const Value& item, int count);
    void redrawContent();

    Ref<Quad> mask_;
    Ref<Tween> maskTween_;
    Ref<Tween> uiTween_;
    std::map<int, Value> pageCache_;
    Ref<ZClip> itemsPanel_;
    Ref<UIBag> bag_;
    Ref<Tween> itemsTween_;
    Ref<ZClip> leftFace_;
    Value soul_;
    int expend_ = 0;
    Value pendingSoul_;
    int refillTimer_ = 0;
    bool isClosing_ = false;
    bool isHoldingTop_ = false;
    bool isDispose_ = false;
    bool isListeningItems_ = false;
};

}  // namespace quorin
