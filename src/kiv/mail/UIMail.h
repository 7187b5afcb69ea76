#pragma once

#include <string>
#include <string_view>

#include "kiv/kit/Screen.h"

namespace quorin {

class Event;
class MailList;
class Sprite;
class Tween;
class ZScrollPanel;
class ZTextField;

/// The mail box: the designers' mails of the mail table that this player may see now, the one selected with
/// its text and reward, and the buttons that claim and delete. Each player's progress through the mails is
/// the synchronised record "mail": mail id to {time, type}.
class UIMail : public kit::Screen {
public:
    /// Always the demo folder, whatever folder the other tables lie in: the shell's notices read it too.
    static constexpr std::string_view kTable = "/res/demovmserver/youjian.jobj";
    static constexpr std::string_view kStateKey = "mail";
    /// `params` of a mail that opens the screen on itself until it is done.
    static constexpr std::string_view kForced = "强制弹出";
    /// `type` of an entry: opened with a reward to claim, done, deleted.
    static constexpr std::string_view kOpened = "1";
    static constexpr std::string_view kDone = "2";
    static constexpr std::string_view kDeleted = "3";

    static Ref<UIMail> instance;
    static Ref<UIMail> getInstance();

    /// Opens on the mail `id`, or replays the opening of the open screen; nothing while it is closing.
    Value show(const Value& id = nullptr);
    void close() override;
    /// Rebuilds the list from the table and the state.
    void flush();
    /// Whether some mail is listed and not done; a forced one opens the screen on itself.
    static bool checkIsNew();

    /// Sheet "Sheet1" of the mail table; absent without a table.
    static Value readTable();
    /// The player's record, an empty one when there is none.
    static Value readState();
    static void saveState(const Value& state);
    /// Whether `row` is listed now: writes its first sighting into `state` and its `closeTime` onto the row.
    static bool check(const Value& row, const Value& state, bool isNewTest);

    /// Shows the mail of a row on the right.
    void showMail(const Ref<MailList>& row);
    const Ref<MailList>& currObj() const { return currObj_; }
    const Ref<ZScrollPanel>& list() const { return list_; }

protected:
    void build() override;
    void forget() override;
    void enter() override;
    void leave() override;

private:
    /// The part of the layout that flies in and out, and its resting pose.
    struct Part {
        Ref<DisplayObject> display;
        Point place;
    };

    void bindLayout();
    void actionClick();
    void claimAll();
    void deleteAll();
    void selectHandle(const Event& event);
    void listClick(const Event& event);
    void scrollHandle();
    void fillRewards(const Ref<Sprite>& holder, const Value& entries, double height, double gap, bool isGrey);
    void displayImg(const Event& event);
    void setListVisible(bool isVisible);
    void flyIn();

    Value defShowID_;
    Ref<MailList> currObj_;
    Ref<ZScrollPanel> list_;
    Ref<ZScrollPanel> contZSP_;
    Ref<ZTextField> text_;
    Ref<Sprite> rewards_;
    Ref<DisplayObject> content_;
    Part back_;
    Part front_;
    Ref<Tween> backTween_;
    Ref<Tween> frontTween_;
    /// When the action button last claimed, on the game clock: it reads 删除 at once after.
    double claimedAt_ = 0;
    bool isClosing_ = false;
    bool isBuilt_ = false;
};

}  // namespace quorin
