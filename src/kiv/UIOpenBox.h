#pragma once

#include <string>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Quad;
class Tween;
class UIBox;
class ZClip;
class ZUI;

/// The box opening: it takes the key and the box from the bag, grants everything the box's drop packages
/// give at once, and then shows it: a box that springs open on a dimmed screen and one card per reward that
/// shoots out of its mouth and lines up in rows.
class UIOpenBox : public EventDispatcher {
public:
    /// Item qualities whose boxes need a key.
    static constexpr int kSilverQuality = 4;
    static constexpr int kGoldQuality = 5;
    static constexpr std::string_view kSilverKey = "白银钥匙";
    static constexpr std::string_view kGoldKey = "黄金钥匙";

    static Ref<UIOpenBox> instance;
    /// The one opener. It stands in no registry, and lives until it is closed.
    static Ref<UIOpenBox> getInstance();

    /// Opens one box of the item `id`, whose drop packages `par` names ("a|b"); `num`, the use count, is not
    /// used. `who`, the target of the use, goes on to the next box.
    void show(const Value& par, int num, const Value& id, const Value& who = nullptr, bool isCheckKey = true);
    void dispose() override;
    bool isDispose() const { return isDispose_; }

    /// The key that a box of this quality needs; empty for none.
    static std::string_view keyFor(int quality);

    // What an opening keeps, for the key's answer and the next box.
    Value par;
    Value id;
    Value who;

    /// The dimmer, the layout, its content clip and the box's emitter.
    Ref<Quad> m;
    Ref<ZUI> zm;
    Ref<ZClip> cont;
    Ref<DisplayObject> pd;
    /// The stage's width, and the top of the first card row, in the content's units.
    double sw = 0;
    double toY = 0;
    /// The cards on show, newest first.
    std::vector<Ref<UIBox>> boxV;

private:
    /// A reward that was granted, and the id its card shows: the partner drawn for a soul-stone row.
    struct Reward {
        Value row;
        std::string shownId;
    };

    bool holdsBox() const;
    void askForKey(const Value& row, std::string_view key);
    void keyAnswer(int answer, const Value& row);
    void open();
    void grant(const Value& drawn);
    void progressHandle(double progress);
    void delayShow();
    void buildLayout();
    void playOpenSound();
    void areaHandle(const Event& event);
    void startShowProp();
    void showButtons();
    void revealButton(std::string_view name);
    /// Lays out the cards on show again, and gives the place of the next one.
    Point layOutCards();
    void launchCard(const Reward& reward, Point target);
    void cardTouch(const Event& event);
    void closeClick();
    void nextClick();
    void releaseLayout();

    /// The rewards still to show, taken from the end.
    std::vector<Reward> parr;
    Ref<Tween> maskTween_;
    Ref<Tween> layoutTween_;
    std::vector<Ref<Tween>> buttonTweens_;
    int buildTimer_ = 0;
    int soundTimer_ = 0;
    bool isDispose_ = false;
};

}  // namespace quorin
