#pragma once

#include <map>
#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class BookItem;
class Event;
class MissionItem;
class NotBookContentLogic;
class Tween;
class ZBookClip;
class ZClip;
class ZScrollPanel;
class ZTextField;

/// The mission book: a book over a blurred picture of the game whose three spreads list the taken main and
/// branch missions ("任务"), the commissions ("委托") and the notebooks of finished missions ("记事本"), with
/// the selected one's title, targets, rewards and text on the right face. Notebooks longer than a face go
/// on in sheets added behind the third spread.
class UIShowMission : public kit::Screen {
public:
    static constexpr std::string_view kMissions = "任务";
    static constexpr std::string_view kCommissions = "委托";
    static constexpr std::string_view kNotebook = "记事本";

    static Ref<UIShowMission> instance;
    static Ref<UIShowMission> getInstance();

    /// Opens at the tab `label`, or at the tab of `mo` (the main mission when null), whose entry is then
    /// selected. While the book is open only the mission to select changes.
    Value show(const Value& label = nullptr, const Value& mo = nullptr);
    void close() override;

    /// Selects the tab of that name; false for an unknown one.
    bool selectByLabel(const Value& label, bool isTurnPage = true);
    /// Shows an entry on its tab's right face.
    void showContent(const Ref<MissionItem>& item);
    /// Lays out a notebook text from the right face of the third spread on.
    void bookShowContent(const std::string& text);
    Ref<MissionItem> getCurrItem(std::string_view tab) const;
    void setCurrItem(std::string_view tab, const Ref<MissionItem>& item);

    /// The tab shown: "任务", "委托" or "记事本".
    const std::string& label() const { return label_; }
    int currPage() const { return currPage_; }
    bool isScale() const { return isScale_; }
    /// The list panel of a tab, null before the tab was first reached.
    Ref<ZScrollPanel> listOf(std::string_view tab) const;

    /// The book and its page arrows, which the notebook pages drive.
    Ref<ZBookClip> zbook;
    Ref<DisplayObject> prev;
    Ref<DisplayObject> next;

protected:
    void build() override;
    void forget() override;

private:
    void init();
    void addRedioButton(std::string_view name);
    void selectRB(const Ref<DisplayObject>& tab, bool isTurnPage = true);
    void setMovie(std::string_view spread, double alpha);
    void fadeBoxesFor(int page);
    void initPage(std::string_view tab);
    void flush(std::string_view tab);
    void flushMissions(std::string_view tab);
    void flushNotebook();
    void initContent(std::string_view tab);
    void setCurrButton(bool isShown, bool isTicked);
    void doubleClick();
    void touchHandle(const Event& event);
    void pageMoveStartHandle(const Event& event);
    void pageMoveEndHandle(const Event& event);
    void missionModifyHandle();
    Ref<ZClip> face(std::string_view spread, std::string_view side) const;

    std::string label_;
    Value currMO_;
    std::vector<Ref<DisplayObject>> rarr_;
    double sx_ = 0;
    double usx_ = 0;
    double parendClickTime_ = 0;
    bool isNoCheckListener_ = false;
    std::map<std::string, Ref<Tween>, std::less<>> tCatch_;
    Ref<DisplayObject> setCurrMission_;
    Ref<DisplayObject> currSelect_;
    int currPage_ = 1;
    Ref<Tween> setCurrT_;
    Ref<Tween> tabTween_;
    std::map<std::string, Ref<ZScrollPanel>, std::less<>> isInit_;
    std::map<std::string, Ref<ZTextField>, std::less<>> descriptions_;
    bool isScale_ = false;
    Ref<Tween> t3_;
    Ref<NotBookContentLogic> nbc_;
    std::map<std::string, Ref<MissionItem>, std::less<>> currItemObj_;
    bool holdsHudBag_ = false;
};

}  // namespace quorin
