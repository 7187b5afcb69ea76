#pragma once

#include "logic/service/NpcService.h"

namespace quorin {

class Quad;
class SoundEatDisplay;
class Tween;

/// The inn's meal: for 100 gold, unless the player is full, the scene goes black, the player sits down at the
/// innkeeper's table, everyone else steps away, and the eating rhythm game runs over the notes that the beat
/// table's peaks give. Its result heals; then the scene comes back and the talk ends.
class CookLogic : public NpcService {
public:
    static Ref<CookLogic> instance;
    static Ref<CookLogic> getInstance();

    /// Makes the offer; gives this object, which sends "close" when the talk is to go on without a meal.
    Value start();
    /// The rhythm game has shown its result.
    void eatFin();
    /// The meal cannot be served after all: the price goes back to the player, and the scene comes back as
    /// after a meal.
    void serveNothing();
    void dispose() override;

    /// The notes of a beat table: of each run of loud rows, the loudest, once the music falls quiet again.
    /// Writes the sum of its levels into a row that lacks `num`.
    static Value checkArr(const Value& rows);

    /// The meal has ended; it decides what the mask's fades lead to.
    bool isEatFin = false;
    /// The rhythm game, made once and reused.
    Ref<SoundEatDisplay> sed;

private:
    std::string_view selectID() const override { return "吃饭"; }
    void accept() override;
    /// Fades the black mask to `alpha`, making it when there is none, and then calls `then`.
    void fadeMask(double alpha, const Function& then);
    void seatFin();
    void requestLibraries();
    /// One of the libraries has arrived, or cannot be had.
    void libraryRet();
    /// Every library is in: the beat table is next, and the black lifts.
    void loadFin();
    void tableRet(const Value& table);
    void standFin();
    void maskOutFin();
    /// The persons of the world other than the player and the innkeeper.
    static void eachOther(const Function& each);

    /// The libraries that have not arrived yet.
    int awaitedLibraries_ = 0;
    /// The price has been taken for the meal in hand.
    bool isPaid_ = false;
    Ref<Quad> m_;
    Ref<Tween> t_;
};

}  // namespace quorin
