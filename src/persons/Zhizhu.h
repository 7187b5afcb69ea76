#pragma once

#include "game/hero/persons/RMBasicPerson.h"

namespace quorin {

class DownLogic;

/// "Zhizhu", a spider: it hangs on a thread above the scene, lowers itself and drops into the fight.
class Zhizhu : public RMBasicPerson {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false);
    void fightInit() override;
    /// Entering a world puts it above the scene, hanging.
    void setWorld(const Ref<ZWorld>& world) override;
    void dispose() override;

    /// Its descent on the thread, made once.
    Ref<DownLogic> dl;

private:
    void hang();
    void cancelDescent();

    /// The game-clock timer of the descent's start; 0 while there is none.
    int startTimer_ = 0;
};

}  // namespace quorin
