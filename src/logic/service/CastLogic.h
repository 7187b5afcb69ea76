#pragma once

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZClip;
class ZUI;

/// The smith's refining screen: the player picks a worn piece, feeds it materials from the bag and pays gold;
/// the material becomes the piece's refining experience, which raises its figures toward the second values of
/// its row. A full piece with a row one level up offers that piece for purchase.
class CastLogic : public EventDispatcher {
public:
    static Ref<CastLogic> instance;
    static Ref<CastLogic> getInstance();

    /// Publishes the bag's and the tip screen's hooks and opens the screen; gives the screen, which sends
    /// "close" once, when closing begins.
    Value start();
    /// The bag panel's tap on a cell: one unit of its material for the selected piece. False while no piece
    /// is selected, so that the bag shows its tip instead.
    bool bagClickItem(const Ref<ZClip>& cell);
    /// The tip screen's gold button: buys the upgrade. Always true, so that the tip screen buys nothing.
    bool buyLogic(const Value& row, int price);
    /// Sends "close" and slides the screen away; then it is disposed.
    void close();
    /// Takes the screen down, and forgets the single object so that the next opening builds a new one.
    void dispose() override;

    /// The refining experience of a pending entry {itemId, num}.
    static double getSoExp(const Value& entry);

    /// The pending material {itemId, num, pid}, one entry per material and slot, in order of creation.
    Value seleteArr = Value::list();
    /// The bag record of every feeding tap, for undo.
    Value selectItemArr = Value::list();
    /// Slot position to the pending experience beyond that slot's cap.
    Value overNumCatch = Value::record();
    /// The gold cost on the pay button.
    int expend = 0;
    /// The selected piece is full with its pending material.
    bool isMaxExp = false;
    /// The figures before the pending material, null until the first preview.
    MaybeText srcAtkStr;
    MaybeText srcDefStr;
    MaybeText srcArmorStr;
    MaybeText srcBtdef;
    /// The selected slot clip.
    Ref<ZClip> currSelect;

private:
    void libRet(const Value& libObj);
    void build();
    /// Slides the screen in and keeps the HUD's top bar.
    void enter();
    void leaveFin();
    void buildSlots();
    void showIco(const Ref<ZClip>& slot, const Value& record);
    void slotTouch(const Event& event);
    /// Previews the slot with the pending list.
    void select(const Ref<ZClip>& slot);
    void showExp(const Value& row, double exp);
    void showButtons(double total);
    void flushNum();
    void flushBag();
    void flyIcon(const Ref<ZClip>& cell, const Value& item);
    void undo();
    void pay();
    void sendUpdate(const Value& arr, int gold);
    void upgrade();
    void buyUpdateRet(const Value& newId);
    void playEffect(const Ref<ZClip>& slot);
    void clearBefore();
    Ref<ZClip> slotOf(const Value& position) const;
    /// The upgrade row of the selected piece, or null.
    Value findCurrUpdateObj() const;

    Ref<ZUI> ui_;
    Ref<Tween> tween_;
    Ref<Tween> barTween_;
    bool isClosing_ = false;
    Ref<DisplayObject> bag_;
    Ref<DisplayObject> expBar_;
    /// The full width of the experience bar.
    double srcExpW = kNaN;
};

}  // namespace quorin
