#pragma once

#include "game/ui/ZUI.h"

namespace quorin {

class Event;
class ZScrollPanel;

/// One scene of the dispatch screen: its name and stars, the dispatches left today, the pay, the possible
/// drops, and the one button that sends partners, speeds a running errand up or claims a finished one.
class PaiqianItem : public ZUI {
public:
    /// The state that the button stands for.
    enum class State { idle, running, done };

    /// `o` is the scene entry {sceneID, order, star}; `all` the whole dispatch record, or null.
    void construct(const Ref<ZScrollPanel>& list, const Value& o, const Value& all);
    void dispose() override;
    /// The layout's height and the gap to the next row.
    double height() const override;

    /// Sets the button after the dispatch state, and starts the countdown of a running one.
    void flushButton();
    /// The counts, the pay and the drops.
    void flushText();
    /// Claims a finished dispatch: grants what it brings home and saves it as claimed, in one write.
    void lingqu();

    State state() const { return state_; }
    /// The diamonds of the speed-up that was offered last.
    int64_t offer() const { return offer_; }

    /// The scene entry, its row of the map table, and its dispatch record (null for none).
    Value o;
    Value data;
    Value pqData;
    int star = 0;
    /// Dispatches counted today.
    int execNum = 0;

private:
    void tick();
    void stopTicker();
    void clickHandle(const Event& event);
    void buttonClick();
    void speedUpAnswer(int answer);
    void bringHome(const Value& ids);
    void showState(std::string_view label, std::string_view picture);

    /// The maximum per day, read once for every row.
    static inline int maxNum_ = 0;

    Ref<ZScrollPanel> list_;
    State state_ = State::idle;
    int64_t offer_ = 0;
    int ticker_ = 0;
    bool isBuilt_ = false;
    bool isGone_ = false;
};

}  // namespace quorin
