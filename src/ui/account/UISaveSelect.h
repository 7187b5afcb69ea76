#pragma once

#include <utility>
#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class TouchEvent;
class Tween;
class ZClip;
class ZUI;

/// The screen on which the player picks one of the account's roles, or a new one. In a debug build it can
/// also delete a role from the server.
class UISaveSelect : public Sprite {
public:
    static Ref<UISaveSelect> instance;
    static Ref<UISaveSelect> getInstance();

    UISaveSelect();
    ~UISaveSelect() override;
    void dispose() override;

    /// `arr` is the list of role records. Those beyond the layout's slots cannot be reached.
    void show(const Value& arr);
    /// Fades out, and then disposes itself.
    void close();

private:
    void load();
    void reload();
    void disposeLayout();
    void loadRet(const Value& libObj);
    void build(const Value& libObj);
    void fadeTo(double alpha, double seconds, const Function& onComplete = nullptr);

    void setItems();
    /// Gives the slot's role, if it has one.
    Value setItem(const Ref<ZClip>& slot, int i);
    void getInfoDataRet(int type, const Value& data, const Value& role);
    Value saveDataOf(const Value& role) const;
    void flushData(const Value& role);
    void showSaveData(const Ref<ZClip>& slot) const;
    void touchHandle(const TouchEvent& event);

    // The steps of a deletion.
    void clickHandle(const Event& event);
    void selectRet(int type, const Value& role);
    void askAgain(const Value& role);
    void deleteCheckRet(int type, const Value& role);
    void getJsonVersionRet(const Value& reply, const Value& role);
    void sendRemoveRet(const Value& reply, const Value& role);

    Value arr_;
    Ref<ZUI> ui_;
    Ref<DisplayObject> bg_;
    Ref<Tween> fade_;
    /// Each role record with the server's copy of its save.
    std::vector<std::pair<Value, Value>> c_;
    /// A role whose slot waits for the layout.
    Value fData_;
};

}  // namespace quorin
