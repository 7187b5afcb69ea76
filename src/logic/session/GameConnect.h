#pragma once

#include "game/connserver/HttpConnect.h"

namespace quorin {

/// The session driver: login, the role, and the libraries that outlast scenes.
class GameConnect : public EventDispatcher {
public:
    static inline bool isShowUpdateLog = true;
    static inline std::string updateLogName = "gengxinrizhi";
    static inline bool isDemo = true;
    static inline bool isLoginFin = false;
    static inline MaybeText debugFightID;
    static inline MaybeText debugFightStage;
    static inline MaybeText debugXML;

    static Ref<GameConnect> instance;
    static Ref<GameConnect> getInstance();
    void dispose() override;

    /// Creates the transport over these addresses, or points it at them.
    void start(const Ref<List>& urlList);

    /// Null before `start`.
    Ref<HttpConnect> hc;

    /// The libraries held across scene changes, each as its library object or its file name.
    Ref<List> holdLibArr = make<List>();
};

}  // namespace quorin
