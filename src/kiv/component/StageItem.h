#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Event;
class Tween;
class ZClip;
class ZScrollPanel;

/// One stage of the stage select: its preview, name, lock and up to three stars. A click on it in its list
/// selects it.
class StageItem : public Sprite {
public:
    /// The selected cell, if any.
    static inline Ref<StageItem> currSelect;

    void construct(const Value& arr, const Value& data, const Ref<ZScrollPanel>& list, const Value& group);
    /// A new group record: the lock and the stars follow it.
    void setData(const Value& data);
    void selectFun();
    void unSelect();
    void dispose() override;

    /// The stage's rows, its group record at the chosen difficulty (null while locked), and its group.
    Value arr;
    Value data;
    Value group;
    int starNum = 0;
    /// Called when the cell becomes the selected one.
    Function onSelect;

    const Ref<ZClip>& clip() const { return zm_; }

private:
    void showPreview();
    void previewFailed(const Value& lib, const Value& mcName);
    void clickHandle(const Event& event);
    void highlightOut();

    Ref<ZClip> zm_;
    Ref<DisplayObject> highlight_;
    Ref<ZScrollPanel> list_;
    Ref<Tween> tween_;
    bool isDispose_ = false;
};

}  // namespace quorin
