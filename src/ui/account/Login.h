#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class TouchEvent;
class Tween;
class ZUI;

/// The screen on which the player picks the account to log in with. Its library decides what it offers: a
/// form, or four local save slots. Behind a channel's own login it shows its background alone.
class Login : public Sprite {
public:
    static Ref<Login> instance;
    static Ref<Login> getInstance();

    Login();
    ~Login() override;
    void dispose() override;

    /// `showFinRet` is called once it has faded in. On a device whose slots are all empty there is nothing
    /// to choose from, so the first slot logs in at once and no screen is built.
    void show(bool isOnlyShowBg = false, const Function& showFinRet = {});
    /// Builds the screen and waits for the player, even where `show` would log in by itself.
    void showAfterFailure();

    /// Stores `un` and `pw` as the account of the next start.
    void save() const;

    std::string un;
    std::string pw;

private:
    void flush();
    void disposeLayout();
    void onProgress(double p);
    void build(const Value& libObj);
    void showComplete();

    void showForm();
    void loginClick();

    void showSlots();
    void touchHandle(const TouchEvent& event);
    void clickHandle(const Event& event);
    void delRet(int type, int n);

    void loginStart(const std::string& username, const std::string& password);

    bool isOnlyShowBg_ = false;
    Function showFinRet_;
    Ref<ZUI> ui_;
    Ref<DisplayObject> bg_;
    Ref<Tween> fade_;
};

}  // namespace quorin
