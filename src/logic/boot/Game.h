#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class KeyEvent;

/// The root of the screen. Once on the stage it measures it, reads config.txt and starts the session; every
/// restart brings a new one, which does all that again.
class Game : public Sprite {
public:
    /// Applies the entries "key:value;…". A value ends at a second colon.
    static void applyConfig(std::string_view config);

    void construct();
    /// Its children belong to those who added them.
    void dispose() override {}

private:
    void stageHandle();
    void keyHandle(const KeyEvent& event) const;
    void loadConfigRet(const Value& bytes);

    bool wasSyncLoadFile_ = false;
    bool hasConfig_ = false;
};

}  // namespace quorin
