#pragma once

#include <string>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

class RoleInfo;
class ZGameSprite;

/// The summons that take time: the throw of a crystal ball, and the exchange of partners after the fight bag
/// has changed. Both wait for the partners' libraries.
class Summoner : public Object {
public:
    explicit Summoner(Ref<RoleInfo> role);
    void dispose() override;

    /// The hero throws the ball out of which the partner `id`, of the library `model`, will appear.
    void throwBall(std::string_view id, std::string_view model);
    void matchFightBag();

private:
    ~Summoner() override;

    void stopWatchingHero();
    void releaseHandle();
    void libraryRet(const Value& lib, const std::string& id);
    void ballLanded();
    void openBall();

    void dismissUnwanted();
    void progressRet(double progress);
    void freeLibraries();

    Ref<RoleInfo> role_;

    Ref<ZGameSprite> thrower_;
    std::string throwId_;
    bool isLibraryLoaded_ = false;
    bool hasBallLanded_ = false;

    /// The libraries of the dismissed partners, and the ids of those still to be summoned.
    std::vector<Value> isDisposeLib_;
    std::vector<std::string> addZhaohuanCatch_;
};

}  // namespace quorin
