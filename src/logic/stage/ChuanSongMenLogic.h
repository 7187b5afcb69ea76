#pragma once

#include "runtime/Object.h"

namespace quorin {

/// "Chuansongmen": the stage's exits and portals, which take the player to the war they lead to.
class ChuanSongMenLogic : public Object {
public:
    static Ref<ChuanSongMenLogic> instance;
    static Ref<ChuanSongMenLogic> getInstance();

    /// Builds the exits and the portal list, once the world and the player exist.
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
    void dispose() override;

    /// The portal list: {areaid, arrive, con}, with `obj` and `storyStart` while playing.
    Value csm;
    /// The exits are frozen.
    bool isstop = true;
};

}  // namespace quorin
