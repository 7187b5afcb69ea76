#pragma once

#include <deque>
#include <functional>

#include "init/BitmapMovie.h"
#include "platform/time/Timer.h"

namespace quorin::launcher {

/// The splash sequence of phones and tablets: the publisher's animation, the studio's logo, the store's logo
/// and the health notice. It runs on the native stage and the wall clock, as a queue of steps.
class Init : public Object {
public:
    /// `initFinRet` is called once, at the end. With a `showType` of 0 the notice comes first.
    void construct(const Function& initFinRet, int showType = 3);

private:
    using Step = std::function<void()>;

    void queuePublisherLogo();
    void queueStudioLogo();
    void queueStoreLogo();
    void queueHealthNotice();

    /// Queues what is done at once; a wait; and a number going from one value to another in small steps.
    void then(Step action);
    void thenWait(double milliseconds);
    void thenFade(double from, double to, double step, std::function<void(double)> apply);
    void next();

    void setLogoAlpha(double alpha);
    void resizeHandle();
    void end();

    Function initFinRet_;
    std::deque<Step> steps_;
    /// The backdrop, which covers the whole stage throughout.
    Ref<Quad> bg_;
    Ref<BitmapMovie> movie_;
    Ref<Image> logo_;
    Ref<Image> glow_;
    Ref<Image> notice_;
    Timer::Id fade_ = 0;
};

}  // namespace quorin::launcher
