#pragma once

#include <vector>

#include "runtime/Event.h"

namespace quorin {

class Tween;
class ZClip;

/// The mission banner: for every newly accepted mission its kind, name and comment sweep in from the right,
/// rest and leave to the left, one after another. It lives until a restart; a scene change only empties it.
class UIMissionTip : public Object {
public:
    static Ref<UIMissionTip> instance;
    static Ref<UIMissionTip> getInstance();
    void construct();
    void dispose() override;

    /// Queues the banner of one mission row.
    void show(const Value& mo);

    bool isShowing = false;

private:
    void addMissionHandle(const Event& event);
    void missionFinHandle(const Event& event);
    void turnStageHandle(const Event& event);
    void loadRet(const Value& libObj);
    void next();
    Ref<ZClip> build(const Value& libObj, const Value& mo);
    void restHandle();
    void keepOnTop();
    void stopKeepOnTop();
    void clear();

    std::vector<Value> showCatch_;
    Ref<ZClip> ui_;
    Value currO_;
    /// The wall-clock timer that keeps the banner above what is added later.
    int addi_ = 0;
    Ref<Tween> t_;
    double scaleY_ = 1;
};

}  // namespace quorin
