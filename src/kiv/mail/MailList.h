#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;
class ZScrollPanel;

/// One mail of the mail box's list. Its clip is made only once the row first comes into view, and is taken
/// off while the row is scrolled out.
class MailList : public Sprite {
public:
    /// The selected row, or null.
    static inline Ref<MailList> currSelect;

    void construct(const Value& o, const Ref<ZScrollPanel>& list);
    void dispose() override;

    /// The reward entries {pid, num, ptype} of a mail reward string, such as "钻:50;道具:potion:2,iron".
    static Value getPropArr(const Value& rewardpa);

    void select();
    void unSelect();
    /// Redraws the row from the player's record.
    void flush();
    /// Claims the reward of a mail that is new or opened: the entries granted, else null.
    Value lingqu();
    /// Deletes a done mail.
    void del();
    void flushTime();
    /// Builds the clip when the row lies in the list's visible band, and takes it off when it has left.
    void checkInView();
    bool isHit(Point global) const;

    /// The state read last: "" for a new mail, else "1", "2" or "3".
    const std::string& stateType() const { return type_; }
    const Ref<ZScrollPanel>& list() const { return list_; }
    double width() const override { return rowW_; }
    double height() const override { return rowH_; }

    /// The mail row of the table.
    Value o;

private:
    void makeClip();
    void setState(std::string_view type);
    void stopTimer();
    bool hasReward() const;

    /// Measured once, from the first clip ever built, and reported by every row.
    static inline double rowW_ = 0;
    static inline double rowH_ = 0;

    Ref<ZScrollPanel> list_;
    Ref<ZClip> zm_;
    std::string type_;
    /// 0 for a new mail, else its state as a number.
    int objType_ = 0;
    int interval_ = 0;
};

}  // namespace quorin
