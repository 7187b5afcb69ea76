#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

class ZClip;
class ZScrollPanel;

/// The ranking screen (paihangbang, "ranking board") of the partner arena: the first ten places as the
/// server reports them, and the player's own place, score, team power and team level.
class UIPaihangbang : public kit::Screen {
public:
    static Ref<UIPaihangbang> instance;
    static Ref<UIPaihangbang> getInstance();

    /// Asks the server for both lists and shows the screen; again while it is open, asks again.
    Value show();
    void dispose() override;

    /// The entries shown; null until their reply came.
    const Value& topList() const { return top_; }
    const Value& ownEntry() const { return own_; }

protected:
    void build() override;
    void forget() override;

private:
    void rankRet(const Value& reply, const Value& cs);
    void drawList();
    void drawOwn();
    void fillRow(const Ref<ZClip>& row, const Value& entry);

    Ref<ZClip> content_;
    Ref<ZScrollPanel> list_;
    Value top_;
    Value own_;
};

}  // namespace quorin
