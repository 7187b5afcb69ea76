#pragma once

#include <map>
#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class ColorMatrixFilter;
class Event;
class Quad;
class StageItem;
class Tween;
class ZScrollPanel;
class ZUI;

/// The stage select of a fight scene: its stages as a row of cells, the chosen stage's rewards, drops and
/// power, three difficulties each with its own progress, and the challenge and the sweep. It is modal: while
/// it shows, every stage switch is taken over.
class UIShowStageSelect : public Sprite {
public:
    static constexpr int kMaxStageNum = 3;
    static constexpr std::string_view kSweepTicket = "扫荡券";

    static Ref<UIShowStageSelect> instance;
    static Ref<UIShowStageSelect> getInstance();

    void construct();
    Value show(const MaybeText& sceneID);
    /// Recomputes the detail panel for the selected cell.
    void flush();
    void dispose() override;

    /// True while it is open.
    bool isShowing = false;
    /// 1 normal, 2 hard, 3 legendary.
    int difficult = 1;
    const Ref<ZUI>& layout() const { return ui_; }
    const std::vector<Ref<StageItem>>& cells() const { return cells_; }
    /// The estimate of the selected stage.
    int gold() const { return gold_; }
    int exp() const { return exp_; }

private:
    void progressRet();
    void layoutRet(const Value& libObj);
    void build();
    void giveUp();
    void makeLayout();
    void bindLayout();
    void buildCells();
    void tabHandle(const Event& event);
    void dataHandle(const Event& event);
    void delayedFlush();
    void flushButtons(const Ref<StageItem>& cell);
    void estimate(const Ref<StageItem>& cell);
    void addMonsters(const Value& row);
    void addDrops(const Value& rewardpa);
    void fillSlots();
    void fillStars(const Ref<StageItem>& cell);
    void challenge();
    void sweep();
    void grantSouls(std::vector<Value>& drawn);
    void closeClick();
    void closed();
    Value groupRecord(int level, const Value& group) const;

    std::string sceneID_;
    std::string key_;
    Value rows_;
    Value progress_;
    bool hasProgress_ = false;
    Value libObj_;
    int ownPower_ = 0;
    Ref<Quad> backdrop_;
    Ref<ZUI> ui_;
    Ref<DisplayObject> panel_;
    Ref<ZScrollPanel> list_;
    std::vector<Ref<StageItem>> cells_;
    Ref<ColorMatrixFilter> greyChallenge_;
    Ref<ColorMatrixFilter> greySweep_;
    Ref<Tween> tween_;
    int flushTimer_ = 0;
    bool isDispose_ = false;

    // The estimate of the selected stage.
    int gold_ = 0;
    int exp_ = 0;
    std::string dropNames_;
    Value dropList_;
    std::map<std::string, int> souls_;
};

}  // namespace quorin
