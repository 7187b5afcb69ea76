#pragma once

#include <vector>

#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"

namespace quorin {

class Tween;
class ZGameSprite;

/// One boss's wide bar: its name, its rank sign, a health fill and a super-armour fill. Its `width` is the
/// width that the stack gives it, and stretches the background and the fills.
class BossUIDisplay : public ZClip {
public:
    void construct();
    void dispose() override;

    /// Binds the bar to its boss, once the boss is on the stage.
    void setBp(const Ref<ZGameSprite>& fighter);
    /// Refreshes health and armour after `delay` ms; 0 is now. Requests close together give one refresh.
    void flush(double delay = 100);

    double width() const override { return width_; }
    void setWidth(double width) override;
    /// The drawn size of the whole bar, as the designer made it.
    double naturalWidth() const { return natural_.bar; }
    const Ref<DisplayObject>& hpFill() const { return hp_; }
    const Ref<DisplayObject>& defFill() const { return def_; }
    double hpNaturalWidth() const { return natural_.hp; }
    /// The narrowest width at which the end piece, which keeps its size, still stands inside the bar.
    double soundWidth() const;

private:
    void addedHandle(const Event& event);
    void bindFighter(const Ref<ZGameSprite>& fighter);
    void nameCheck();
    void hpHandle(const Event& event);
    void batiHandle(const Event& event);
    void updateHp();
    void updateBati();

    struct Natural {
        double bar = 0;
        double bg = 0;
        double cont = 0;
        double hp = 0;
        double def = 0;
        double gapToL = 0;
        /// How far the end piece reaches right of its x.
        double lReach = 0;
    } natural_;
    Ref<DisplayObject> bg_;
    Ref<Sprite> cont_;
    Ref<DisplayObject> hp_;
    Ref<DisplayObject> def_;
    Ref<DisplayObject> l_;
    double width_ = 0;
    Ref<ZGameSprite> bp_;
    Ref<ZGameSprite> waiting_;
    Ref<Tween> hpTween_;
    double lastTarget_ = kNaN;
    int flushTimer_ = 0;
    int nameTimer_ = 0;
    bool isGone_ = false;
};

/// The stack of boss bars along the bottom of the screen, one for each boss that the fight placed, newest
/// on the left. It shows while a UI type is set, and lets touches through.
class ZBossUI : public Sprite {
public:
    static inline Ref<ZBossUI> instance;
    static Ref<ZBossUI> getInstance();

    void construct();
    /// Adds the boss, once; shows the stack while a UI type is set.
    void show(const Value& bp = {});
    void hidden();
    void dispose() override;
    /// The developer command: refreshes every bar at once.
    void flushbossui(const Value& parameter = {}, const Value& name = {});

    bool isShow() const { return isShow_; }
    /// The bars in the order of their bosses.
    std::vector<Ref<BossUIDisplay>> bars() const;

private:
    struct Entry {
        Ref<ZGameSprite> bp;
        Ref<BossUIDisplay> bar;
        Ref<Tween> tween;
    };

    /// Where the bars of a row stand: their width, the first one's x and the step between them.
    struct Row {
        double w = 0;
        double x = 0;
        double stepGap = 0;
    };

    void loadRet(const Value& libObj);
    void layout();
    void dropGoneBosses();
    Row rowFor(size_t count) const;
    /// Spaces a row of `n` bars of its width along the stage.
    static void spread(Row& row, double n);
    static void slideIn(Entry& entry, const Row& row);
    void uiTypeHandle();
    void bossGoneHandle(const Event& event);
    void groupHandle(const Event& event);
    void removeBoss(const Ref<ZGameSprite>& fighter);
    void listenTo(const Ref<ZGameSprite>& fighter, bool on);

    bool isDispose_ = false;
    bool isShow_ = false;
    std::vector<Entry> entries_;
    double maxWidth_ = kNaN;
    /// Known with the first bar, as the largest width is.
    double barHeight_ = kNaN;
    double soundWidth_ = kNaN;
    Ref<Tween> tween_;
};

}  // namespace quorin
