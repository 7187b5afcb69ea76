#pragma once

#include <vector>

#include "kiv/dispatch/PaiqianLogic.h"
#include "kiv/kit/Screen.h"

namespace quorin {

class Event;
class HeadSelect;
class Tween;

/// The team picker of a dispatch: up to three partners from the roster of heads, their power against the
/// scene's, and what follows from it: the pay, which of the three boxes open, and how long they are away.
/// Confirming sends them and saves the scene's dispatch record.
class UIPaiqian2 : public kit::Screen {
public:
    static Ref<UIPaiqian2> instance;
    static Ref<UIPaiqian2> getInstance();

    /// `o` is the scene entry {sceneID, order, star}; nothing while it is showing.
    Value show(const Value& o);

    /// Adds a partner that is free and not yet chosen, or takes a chosen one out, as a tap on its head does.
    void pick(const Value& soul);
    /// Sends the squad, or closes when there is none.
    void confirm();

    /// The scene entry, its row of the map table, its star, and the whole dispatch record as read at opening.
    Value o;
    Value data;
    int star = 0;
    Value pqData;

    const std::vector<Value>& selection() const { return selection_; }
    int requiredPower() const { return required_; }
    int squadPower() const { return power_; }
    const PaiqianLogic::Errand& errand() const { return errand_; }
    const Ref<HeadSelect>& heads() const { return heads_; }

protected:
    void build() override;
    void forget() override;
    void enter() override;

private:
    void recordRet();
    void headBuilt(const Event& event);
    void headTapped(const Event& event);
    void flushSquad();
    void flushEstimate();
    void touchHandle(const Event& event);
    void savedRet();
    bool isChosen(const Value& soul) const;
    /// The partner records of the dispatches of other scenes that are still running.
    Value busyElsewhere() const;
    /// Whether the partner id is away on any running dispatch.
    bool isAway(std::string_view id) const;

    std::vector<Value> selection_;
    int required_ = 0;
    int power_ = 0;
    PaiqianLogic::Errand errand_;
    bool hasErrand_ = false;
    double barWidth_ = kNaN;
    Ref<HeadSelect> heads_;
    Ref<Tween> barTween_;
    bool hasRow_ = false;
};

}  // namespace quorin
