#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The world map.
class ShowMapLogic : public Object {
public:
    static Ref<ShowMapLogic> instance;
    static Ref<ShowMapLogic> getInstance();

    void showMap();
    void startMap();
    /// Plays the map's exit effect and then asks for the same switch again; later requests meanwhile are
    /// dropped.
    void inEffect(const MaybeText& sceneID, const MaybeText& warID);
};

}  // namespace quorin
