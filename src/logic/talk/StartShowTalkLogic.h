#pragma once

#include "runtime/Object.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class DisplayObject;

/// Plays the lines of one talk entry, one after another, and carries out the jump targets of talks, options
/// and stories.
class StartShowTalkLogic : public Object {
public:
    /// Starts from the first line; `showTalkFin(argas...)` runs after the last.
    void show(const Ref<DisplayObject>& d, const MaybeText& name, const MaybeText& tmodel, const Value& arr,
              const Function& showTalkFin, const Value& argas = {});
    /// New lines from the first; a given finish replaces the stored one, the portrait model stays.
    void showTalkArr(const Ref<DisplayObject>& d, const MaybeText& name, const Value& arr,
                     const Function& talkFin = {}, const Value& argas = {});
    /// Later continuations do nothing.
    void dispose() override;

    /// Carries out a jump target. Gives null when it is done, or the target split at ":" (key, value) when
    /// the caller must open an option list itself.
    static Value checkGotoID(const Value& id, const Function& nextFun,
                             const Function& closeContinueSelect = {}, const Value& missionObj = {});

private:
    struct Line;

    void nextTalk();
    /// Shows the line in a dialogue widget; false when it is left to a speech bubble.
    bool presentAsDialogue(Line& line);
    /// Applies the line's parameters; false when one of them took the continuation.
    bool applyParams(Line& line);
    void grantRewards(const Value& params, const Line& line);
    void openSelect(std::string_view selectID, const MaybeText& text, int mask, int position);
    void showSelect();
    void selectRet(const Value& o, const Value& arr);
    void gotoID(const Value& id, const Value& selectContent);
    void closeContinueSelect();
    void screenClosed();
    void pluginClosed();
    void stopListeningToPlugin();

    Ref<DisplayObject> d_;
    MaybeText name_;
    MaybeText tmodel_;
    Value arr_;
    Function showTalkFin_;
    Value argas_;
    int talkI_ = 0;
    bool isDispose_ = false;
    ZSetTimeout::Id delayNext_ = 0;
    /// The option list that waits for the dialogue box to finish typing: {selectID, talkCont}.
    Value selectObj_;
    bool isListeningForText_ = false;
    Ref<Object> plugin_;
};

}  // namespace quorin
