#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class Event;
class Tween;
class ZClip;
class ZScrollPanel;

/// An entry of the mission book's lists of missions and commissions: the rows gathered under one name, of
/// which the first is shown.
class MissionItem : public Sprite {
public:
    /// `mcName` is "item1" on the missions' list and "item2" on the commissions'.
    void construct(const Value& libObj, std::string_view mcName, const std::string& label, const Value& arr,
                   const Ref<ZScrollPanel>& zsp, const std::string& paperName);
    void dispose() override;

    void click();
    void unClick();
    /// Makes the shown row the player's main mission.
    void setCurrMission();
    /// 1 for a main mission, 3 for a branch mission, 0 on the commissions' list.
    int missionType() const { return missionType_; }
    double height() const override { return height_; }
    Ref<DisplayObject> getChildByName(std::string_view name) const override;

    /// Shows the icon "ico1" or "ico2" of `ico` for a row, and the stars of a commission's grade.
    static void showIcon(const Ref<DisplayObject>& ico, const Value& row);

    std::string label;
    std::string paperName;
    /// The shown row: the first gathered.
    Value dmo;
    bool isCurrMission = false;

private:
    void panelClick(const Event& event);

    int missionType_ = 0;
    Ref<ZClip> zm_;
    Ref<ZScrollPanel> zsp_;
    Value arr_;
    Ref<DisplayObject> highlight_;
    Ref<Tween> tween_;
    double height_ = 0;
};

/// An entry of the mission book's notebook list: the finished rows gathered under one notebook title.
class BookItem : public Sprite {
public:
    /// The selected notebook entry, kept across openings of the book, so that its title is chosen again.
    static inline Ref<BookItem> currSelect;

    void construct(const Value& libObj, const std::string& label, const Value& arr,
                   const Ref<ZScrollPanel>& zsp);
    void dispose() override;

    void click();
    void unClick();
    /// The mission id of the shown row.
    std::string id() const;
    double height() const override { return height_; }

    std::string label;
    Value dmo;

private:
    void panelClick(const Event& event);
    void setTitleItalic(bool isItalic);

    Value arr_;
    Ref<ZScrollPanel> zsp_;
    Ref<ZClip> zm_;
    Ref<DisplayObject> highlight_;
    Ref<Tween> tween_;
    double height_ = 0;
};

}  // namespace quorin
