#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

/// The first choice between the two on-screen pads: the disc pad (a stick) or the button pad. The story
/// that opens it waits for its "close".
class UIDirSelect : public kit::Screen {
public:
    static Ref<UIDirSelect> instance;
    static Ref<UIDirSelect> getInstance();

    /// Null on a dialog that has gone.
    Value show();
    /// Sends "close" and fades out.
    void close() override;
    /// 1 the disc pad, 2 the button pad.
    void choose(int pad);

protected:
    void build() override;
    void forget() override;
};

}  // namespace quorin
