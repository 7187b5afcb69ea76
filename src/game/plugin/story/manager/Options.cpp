#include "game/plugin/story/manager/StoryManager.h"
#include "game/talk/LargeTalk.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/UIState.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/StartShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"

// Option lists opened by story rows, and the jumps that their choices make.

namespace quorin {
namespace {

/// The step after a choice waits this long, so that a jump's own step comes first.
constexpr double kAfterChoiceMs = 500;
/// The list's masks: dimmed with a question, invisible without.
constexpr int kDimmedMask = 1;
constexpr int kInvisibleMask = -1;

}  // namespace

void StoryManager::gotoID(const Value& id, const MaybeText& selectContent) {
    const Value parts = StartShowTalkLogic::checkGotoID(id, bind(&StoryManager::jumpNext),
                                                        bind(&StoryManager::closeContinueSelect), missionObj);
    // Every target but an option list is carried out by the talk engine itself.
    if (!parts.isList() || parts.size() < 2) return;

    const Value selectID = parts[1];
    const auto box = LargeTalk::instance;
    if (box && box->isShowing) {
        selectObj = Value::record({{"selectID", selectID}, {"content", nullptr}});
        if (!selectContent) return showSelect();
        box->addEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StoryManager::showSelect));
        box->showText(*selectContent);
        return;
    }
    isShowSelect = true;
    TalkSelectLogic::getInstance()->show(selectID, selectContent, bind(&StoryManager::selectRet), {},
                                         selectContent ? kDimmedMask : kInvisibleMask);
}

void StoryManager::showSelect() {
    const auto box = LargeTalk::instance;
    if (box) box->removeEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StoryManager::showSelect));
    // A story that has gone offers no choices: its rewards and jumps would act for nobody.
    if (isDisposed()) return;
    isShowSelect = true;
    TalkSelectLogic::getInstance()->show(selectObj.opt("selectID"), selectObj.opt("content").maybeText(),
                                         bind(&StoryManager::selectRet), {}, kInvisibleMask);
    if (box) box->showMask();
}

void StoryManager::selectRet(const Value& o) {
    isShowSelect = false;
    if (!o.isRecord()) return nextCG();

    Value target = o.opt("toId");
    Value question = o.opt("toIdContent");
    if (const Value reward = o.opt("reward"); reward.isPresent() && !reward.str().empty()) {
        const auto missions = MissionLogic::getInstance();
        if (missions->checkIsFin(reward.str())) {
            missions->addMissionReward(reward.str());
        } else {
            target = o.opt("toId2");
            question = o.opt("toIdContent2");
        }
    }
    isJumpGoneOn_ = false;
    gotoID(target, question.maybeText());
    // A target that went on by itself has stepped already; a second step would cut the next row short.
    if (!isJumpGoneOn_) Timer::setTimeout(bind(&StoryManager::selectNextCG), kAfterChoiceMs);
}

void StoryManager::jumpNext() {
    isJumpGoneOn_ = true;
    nextCG();
}

void StoryManager::selectNextCG() {
    // A story that ended within the half second has nothing to step nor to hand back.
    if (isDisposed()) return;
    if (index < dataObj.size()) return nextCG();

    // The choice was the story's last word: the player gets control back, and the story ends once the game's
    // screens are back.
    isHold_ = false;
    if (const auto host = StoryLogic::instance) host->removeHold(Value(this));
    if (GameUtil::currUIType) return nextCG();
    GameUtil::addUIStateModifyListener(bind(&StoryManager::storyUnHoldListener));
}

void StoryManager::storyUnHoldListener(const Value&) {
    if (!GameUtil::currUIType) return;
    GameUtil::removeUIStateModifyListener(bind(&StoryManager::storyUnHoldListener));
    nextCG();
}

void StoryManager::closeContinueSelect() {
    nextCG();
}

void StoryManager::largeTalkRet() {
    nextCG();
}

}  // namespace quorin
