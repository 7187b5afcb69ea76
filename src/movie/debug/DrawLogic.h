#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class Event;
class Shape;
class TextField;
class TextInput;
class TouchEvent;

/// Recognises the secret multi-stroke gestures that open the developer tools, and shows the developer's
/// input field and label. A stroke is kept as running sums of its turns and a short list of its folds, the
/// sharp corners, so that each touch costs a few additions.
class DrawLogic : public Object {
public:
    static Ref<DrawLogic> instance;
    static Ref<DrawLogic> getInstance();

    /// A corner turns by more than this.
    static constexpr double checkMinR = 0.7853981633974483;
    /// How far a drawn stroke may differ from the stored one.
    static constexpr double checkMinR2 = 3.141592653589793;
    /// Strokes further apart than this start every gesture afresh.
    static constexpr double kStrokeGapMs = 2000;

    void construct();
    ~DrawLogic() override;

    /// Starts watching the touches, once.
    void start();
    /// Adds a gesture: a list of stroke descriptors {r, lr, rr, zd}, and what completing it runs.
    void addCheckArr(const Value& arr, const Function& fun);
    /// Shows the developer's box for a server address or a command.
    void serverdebug();
    /// Shows a short confirmation in the middle of the screen for `hiddenTime` ms of the game clock.
    void showLabelTf(std::string_view str, double hiddenTime = 7000);
    /// The text with its UTF-16 units reversed, each raised by `num`.
    static std::string encrypt(std::string_view str, int num);
    /// Whether a drawn stroke descriptor matches a stored one.
    static bool matches(const Value& drawn, const Value& expected);

    // ---- Strokes, in screen pixels; the touch handler feeds them

    void strokeBegin(Point at);
    void strokeMove(Point at);
    void strokeEnd();

    /// What Enter in the field does with a line, and what its icon button does.
    void typeLine(const std::string& typed);
    void pressIcon();

    /// The developer field and its button, once shown.
    Ref<TextInput> zinput;
    Ref<Shape> ico;
    Ref<TextField> labelTf;

    double minCheckLen = 100;
    bool isStarting = false;

private:
    void touchHandle(const TouchEvent& event);
    void enterHandle(const Event& event);
    void iconHandle(const TouchEvent& event);
    void closeField();
    void hideLabel();

    /// Each {arr, cnum, len, fun}.
    const Value gestures_ = Value::list();
    std::optional<Point> pp_;
    double pr_ = 0;
    double addR_ = 0;
    double addLR_ = 0;
    double addRR_ = 0;
    double zhedian_ = 0;  ///< The turn of the fold being drawn.
    Value zhedianArr_;    ///< The folds closed so far.
    bool isTouchMove_ = false;
    double parentDrEndTime_ = 0;
};

}  // namespace quorin
