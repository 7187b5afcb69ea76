#pragma once

#include <string_view>

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;
class ZWorld;

/// "Chuansongmen", portal: the ways out of the stage being played. It decides which exits and portals exist
/// (portal conditions, the way on when the designers gave none), places the player by the way the player
/// came, and arms the exits at the two ends of the world. The fight logic and the stage builder open the
/// portal areas of its list; a portal entry is {areaid, arrive, con}, with `obj` (its scene areas) and
/// `storyStart` set while playing.
class ChuanSongMenLogic : public Object {
public:
    /// The area names of the left and the right exit.
    static constexpr std::string_view kLeftExit = "传送门左";
    static constexpr std::string_view kRightExit = "传送门右";

    static Ref<ChuanSongMenLogic> instance;
    static Ref<ChuanSongMenLogic> getInstance();
    void dispose() override;

    /// Builds the exits and the portal list of a built stage, places the player, preloads, then starts or
    /// stops.
    void show();
    /// Arms the exits.
    void start();
    /// Freezes the exits and hides the go arrows.
    void stop();
    /// Marks the portals of that area as opened by a story.
    void startByID(std::string_view id);
    /// Leave through the left or the right exit.
    void outL();
    void outR();
    /// The scene id is that of the stage being played.
    bool checkSceneIDFin(std::string_view sceneID) const;

    /// The portal list: {areaid, arrive, con}, with `obj` and `storyStart` while playing. Null before the
    /// first `show` and after a stage switch.
    Value csm;
    /// The exits are frozen.
    bool isstop = true;
    /// A story or a talk holds the game.
    bool isHold = false;
    /// The stage record taken at `show`, and the left and the right exit.
    Value stageObj;
    Value lo;
    Value ro;

private:
    void moveHandle();
    void holdChangeHandle();
    void turnstageHandle();
    void flushCSM();

    void disableAreas();
    void exitsFromOut();
    void buildList();
    void autoCreateNext(const MaybeText& parentWarID);
    void placeUser(const MaybeText& parentWarID);
    bool placeByExit(const Value& exit, bool isLeft);
    bool placeAtArea(std::string_view name);
    void checkPreload(const MaybeText& parentWarID);
    /// The scene areas of that name from the first group that has some; null when none.
    Value areasOf(std::string_view name) const;
    MaybeText parentWarID() const;
    Ref<ZGameSprite> user() const;
    void listenToMoves(bool on);

    bool isListeningToMoves_ = false;
};

}  // namespace quorin
