#pragma once

#include "platform/time/Timer.h"
#include "runtime/Event.h"
#include "tooles/ListenerList.h"

namespace quorin {

class KeyEvent;
class Screen;
class Stage;
class StorePurchases;

/// The bootstrap of the main module. It turns what the launcher hands over into the state of `Util`, builds
/// the screen, again at every restart, and answers the application's lifecycle for the rest of the run.
class MainLogic : public Object {
public:
    static Ref<MainLogic> instance;

    /// Reads the table of global values (全局静态变量) again into `Util::staticObj`. Keys that it lacks stay.
    static void updateGlobalJson();
    /// An entry of the launcher's options; undefined without a launcher.
    static Value option(Key key);

    /// `rootSp` is the launcher, and `other` its options. `reloadMain` is never called.
    void construct(const Ref<Stage>& stage, double width, double height, const Function& exit,
                   const Value& rootSp, const Function& reloadMain, bool isUseCatchDir = true,
                   const Value& options = {});
    void dispose() override;

    /// Builds the screen and its root anew.
    void restart();
    /// Hands over a plugin that is linked into the launcher, under the name of its file.
    void filterPlugin(Key name, const Value& plugin);
    void logout();

    /// A relay of named events, such as "GameStart", for a host.
    void sendEvent(std::string_view name) const { sev_.notify({name}); }
    void addSendEvent(const Function& fun) { sev_.add(fun); }
    void removeSendEvent(const Function& fun) { sev_.remove(fun); }

    /// Settles store transactions; without any, those that arrived before the login had ended.
    void checkPurchaseTransaction(const Value& transactions = {});

    Value other;
    Ref<Stage> s;
    /// The size of the next viewport.
    double w = 0;
    double h = 0;

private:
    // MainLogic.cpp
    void applyOptions() const;
    void chooseWritableFolder(bool isUseCatchDir) const;
    void showStats() const;
    void refreshStats(bool isOn);

    // Lifecycle.cpp
    void listenToApplication();
    void deactivateHandle();
    void activateHandle();
    void keyHandle(const KeyEvent& event);
    bool isAskingToExit() const;
    void clickRet(int answer, const Value& displaced);

    // DebugCommands.cpp
    void addDebugCommands();

    Ref<Screen> screen_;
    Ref<StorePurchases> purchases_;
    ListenerList sev_;
    Timer::Id statsTimer_ = 0;
    /// Going to the background paused the game, so coming back must resume it.
    bool isAutoPauseing_ = false;
    /// The question whether to quit, while it is asked.
    Value exitPrompt_;
};

}  // namespace quorin
