#pragma once

#include "platform/time/AnimationClock.h"
#include "platform/time/Timer.h"

namespace quorin {

struct HttpResponse;

/// Counts the time played, and saves it about once a minute. Each save also asks the server for its version,
/// so that new mail arrives without a restart.
class SaveTimeLogic : public Object, public Animatable {
public:
    /// Null before the role is loaded, and after its logout.
    static Ref<SaveTimeLogic> instance;
    static Ref<SaveTimeLogic> getInstance();

    void construct();
    /// Joins the animation clock, which every scene change empties.
    void start();
    void advanceTime(double time) override;
    void save();
    void logout();
    /// In milliseconds, with what is not saved yet.
    double getAllTime() const;

private:
    void pollVersion();
    void versionRet(const Value& reply);
    void download(const Value& entry);
    void downloadRet(HttpResponse& response);
    void retryLater(const Value& entry);

    double startTime_ = 0;
    /// Counted since the last save.
    double passTime_ = 0;
    bool isLogout_ = false;
    /// The version that the next poll reports.
    MaybeText syncVerson_;
    /// The entry {fileName, fileSize, time} of the mail table, while it is on its way.
    Value currDownloadObj_;
    Timer::Id delayId_ = 0;
    /// The wait after the last failed download; NaN when the last one succeeded.
    double delayTime_ = kNaN;
};

}  // namespace quorin
