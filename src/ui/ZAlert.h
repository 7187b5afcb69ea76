#pragma once

#include <deque>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/EventLoop.h"
#include "platform/time/Timer.h"
#include "runtime/Number.h"

namespace quorin {

class KeyEvent;
class Quad;
class Texture;
class Tween;
class ZUI;

/// The one modal message box: a text or a display in a panel with up to three buttons, over a dimmed screen.
///
///     ZAlert::show("确定卖出吗？", ZAlert::OK | ZAlert::CANCEL, bind(&Bag::sellRet), item);
///
/// Whatever buttons show, Enter and the attack key answer `OK`, and the back key `CANCEL`; but a key only
/// answers a request that it was pressed for, once the request has been shown for a moment and the key has
/// lain still for as long: not one held, pressed or struck on while the request came up. A scene change takes
/// the alert away without any answer, unless its panel was still loading.
class ZAlert : public Sprite {
public:
    // The buttons, to be combined. `OK` and `CANCEL` are also the only answers: the close button cancels.
    static constexpr int NONE = 0;
    static constexpr int OK = 2;
    static constexpr int CANCEL = 4;
    static constexpr int CLOSE = 8;

    /// Null while no request is displayed or waiting.
    static Ref<ZAlert> instance;
    static Ref<ZAlert> getInstance();

    /// `cont` is a text, which may carry markup, or a display that stays the caller's. `clickFun(answer, cs)`
    /// may show the next alert. `parObj` is {ok, cancel}: other textures for those buttons.
    /// Gives the request {cont, type, clickFun, cs, title, parObj}. Requests wait while the panel loads;
    /// after that a new one replaces the displayed one, which gets no answer.
    static Value show(const Value& cont, int type = CANCEL, const Function& clickFun = nullptr,
                      const Value& cs = nullptr, const MaybeText& title = {}, const Value& parObj = nullptr);
    /// Closes the displayed request, or withdraws one that waits. Neither gets an answer.
    static void close(const Value& o = nullptr);
    /// Brings back a request that another one replaced.
    static void showAgain(const Value& request) { getInstance()->enqueue(request); }
    /// Whether a request is displayed or waits.
    static bool isOpen(const Value& request);
    /// The displayed request, or null.
    static Value getCurrObj();
    /// Holds back taps on a request that the game puts by itself, as the offer after a fall, in the way it
    /// holds back keys: a tap answers it only once it has stood a second and the pointer has lain still as
    /// long, since a player who keeps tapping the fight behind it has not read what came up. And on it
    /// neither a key nor a tap answers unless every key and the pointer have lain still for a second before
    /// it: a player who mashes keys and taps together is still fighting, whichever of them rests.
    static void holdBackTaps(const Value& request);
    /// Puts a passing notice back on top of the root, unless an alert is displayed: its question goes first.
    static void raiseBelow(const Ref<DisplayObject>& notice);

    void construct();
    void dispose() override;
    void clickOK() { answer(OK); }
    void clickCancel() { answer(CANCEL); }

private:
    /// Displays of the native stage, which would cover the alert.
    using Overlays = std::vector<Ref<DisplayObject>>;

    struct Button {
        void showTexture(const Ref<Texture>& texture) const;
        void reset(bool isShown) const;

        Ref<DisplayObject> display;
        /// Null unless it is a picture.
        Ref<Texture> designed;
    };

    void enqueue(const Value& request);
    void takeNextRequest();
    void loadPanel();
    void turnStageHandle();
    void loadRet(const Value& libObj);
    void cancelLoadTimeouts();

    void startShow();
    void buildPanel();
    Button bindButton(std::string_view buttonName, const Function& onClick);
    /// Gives its height.
    double showContent(const Value& cont);
    void showButtons(int type, const Value& parObj);
    void resizeHandle();
    void listenToKeys();
    void watchFirstDrawing();
    void markStanding();
    void stopListeningToKeys();
    void keyHandle(const KeyEvent& event);
    void keyUpHandle(const KeyEvent& event);
    /// Whether a key that answers may answer the displayed request: only once the request has stood a moment,
    /// and the key has lain still for as long, neither pressed nor let go.
    bool isKeyFresh(const KeyEvent& event);
    void tapOK();
    void tapCancel();
    bool isTapFresh() const;
    /// Notes that some key went down or came up, and gives whether, on a request that holds back taps, every
    /// key and the pointer had lain still for long enough before; on any other request, true.
    bool haveAllKeysRested(const KeyEvent& event);
    /// Notes that the key went down or came up, and gives whether it had lain still long enough before.
    bool stir(const KeyEvent& event);
    void keepOnTop();
    void fadeDimming(double alpha);
    void flyTo(double y, const Function& onComplete = nullptr);

    void answer(int flag);
    void closeCurrent();
    void flyOutRet();

    /// The requests that wait, oldest first.
    std::deque<Value> showCatch_;
    Value currObj_ = nullptr;
    /// The panel's library was asked for; its answer is still to come.
    bool isInit_ = false;
    bool isLoading_ = false;
    /// The pause flag was lowered so that the library can load.
    bool isSetPauseing_ = false;

    Ref<Quad> maskQ_;
    Ref<Sprite> uiSp_;
    Ref<ZUI> ui_;
    Button okBt_;
    /// The OK that stands alone, in the middle.
    Button cokBt_;
    Button cancelBt_;
    Button closeBt_;
    Ref<DisplayObject> currD_;
    /// Hidden for as long as the screen is dimmed, and for the displayed request.
    Overlays tmpHiddenCatch_;
    Overlays hiddenCatch_;

    std::vector<int> loadTimeouts_;
    /// When each key last went down or came up while the displayed request stood.
    std::vector<std::pair<int, double>> stirredAt_;
    /// When any key last went down or came up while the displayed request stood; NaN for none.
    double anyKeyStirredAt_ = kNaN;
    /// When the displayed request came up on screen; NaN until then.
    double shownAt_ = kNaN;
    /// Waits for the frame that first draws the displayed request, then for the turn after it.
    EventLoop::HookId drawnHook_ = 0;
    Timer::Id standTimer_ = 0;
    Timer::Id showTimer_ = 0;
    Timer::Id topTimer_ = 0;
    Ref<Tween> flight_;
    Ref<Tween> dimming_;
};

}  // namespace quorin
