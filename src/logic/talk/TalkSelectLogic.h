#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin {

class Quad;
class TalkSelectUI;
class Tween;

/// The option-list controller: one list of choices at a time, the others queued behind it. The caller's
/// handler hears the chosen row, or null, exactly once per list.
class TalkSelectLogic : public Object {
public:
    static Ref<TalkSelectLogic> instance;
    static Ref<TalkSelectLogic> getInstance();
    void construct();

    /// Opens the options of `selectID` with `content` as the question; `selectRet(option or null, ...argas)`.
    /// Mask mode 1 darkens the screen, -1 lays an invisible mask, 0 none. Position 0 is the middle, 1 the
    /// bottom right.
    void show(const Value& selectID, const MaybeText& content, const Function& selectRet,
              const Value& argas = {}, int maskType = 1, int selectPositionType = 0);
    /// Closes the shown list, or the one still loading its file; with `isClearCatch` also drops the queued
    /// ones.
    void close(bool isClearCatch = false);
    /// Finishes the list and calls the handler.
    void dispose() override;
    /// A list view is on screen.
    static bool isShow();

    /// True from a choice or `close` until the next `show`.
    bool isCloseing = false;

private:
    struct Call {
        Value selectID;
        MaybeText content;
        Function selectRet;
        Value argas;
        int maskType = 1;
        int positionType = 0;
    };

    void open(const Call& call);
    void loadRet(const Value& libObj);
    void showSelectArr(const Value& rows);
    void selectRet(const Value& o);
    void maskFadeFin();

    Ref<Quad> maskQ_;
    Ref<Tween> maskTween_;
    Ref<TalkSelectUI> tsu_;
    MaybeText selectID_;
    Function selectRetFun_;
    Value argas_;
    MaybeText showContent_;
    bool isShowing_ = false;
    int maskType_ = 1;
    int selectPositionType_ = 0;
    std::vector<Call> catchV_;
    Value selectObj_;
    /// The select file asked for, still to come.
    std::string pendingFile_;
};

}  // namespace quorin
