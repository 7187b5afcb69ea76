#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The session driver: login, the role, and the libraries that outlast scenes.
class GameConnect : public EventDispatcher {
public:
    static Ref<GameConnect> instance;
    static Ref<GameConnect> getInstance();
    void dispose() override;

    /// The libraries held across scene changes, each as its library object or its file name.
    Ref<List> holdLibArr = make<List>();
};

}  // namespace quorin
