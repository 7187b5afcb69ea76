#pragma once

#include "kiv/kit/Screen.h"
#include "platform/geometry/Point.h"

namespace quorin {

class ZScrollPanel;

/// The dispatch screen (paiqian, "dispatch"): one row for every cleared scene that takes dispatches, from
/// which the player sends partners out on timed errands, speeds them up for diamonds and claims what they
/// bring back. It holds the game paused while it is open.
class UIPaiqian : public kit::Screen {
public:
    static Ref<UIPaiqian> instance;
    static Ref<UIPaiqian> getInstance();

    /// Does nothing more while it is showing.
    Value show();
    void close() override;
    /// Rebuilds the rows from the synchronised record.
    void flush();

    /// The whole dispatch record as last read.
    Value pqData;
    /// Where reward effects fly to: the centre of the layout's "ico", on the stage.
    Point tp;

    const Ref<ZScrollPanel>& list() const { return list_; }

protected:
    void build() override;
    void forget() override;
    void enter() override;

private:
    void recordRet();
    void starRet(const Value& scenes);

    Ref<ZScrollPanel> list_;
    double scrollY_ = 0;
    /// Counts the refreshes, so that only the last one's answer builds rows.
    int flushes_ = 0;
};

}  // namespace quorin
