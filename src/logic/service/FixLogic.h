#pragma once

#include "logic/service/NpcService.h"

namespace quorin {

class Quad;
class Tween;

/// The smith's armour repair: every break of the player's super-armour in this stage costs 10 gold, and a
/// repair, shown as three lights over a black screen, refills the gauge.
class FixLogic : public NpcService {
public:
    static Ref<FixLogic> instance;
    static Ref<FixLogic> getInstance();

    /// Makes the offer, or says that nothing needs mending; gives this object, which sends "close" once the
    /// talk may go on.
    Value start();

    /// How many repair lights this repair has started.
    int showNum = 0;

private:
    std::string_view selectID() const override { return "修理"; }
    void accept() override;
    void fadeInFin();
    void libRet(const Value& libObj);
    /// Starts the next light, or finishes once all have played.
    void startShow();
    void lightEnd(const Event& event);
    void fixFin();
    void restoreArmour();
    void sparkle();

    Ref<Quad> maskQ_;
    Ref<Tween> t_;
    /// The lights' library, kept for later repairs once it has come.
    Value libObj_;
    /// The library was asked for and never came: the repair goes on without its lights.
    bool isLibMissing_ = false;
};

}  // namespace quorin
