/*
 * Keeps one list of checks, each waiting for a channel's end or a time-out. Both lead to `finish`,
 * which takes the check off the list before calling its function, so whichever comes second finds
 * nothing to call.
 */
#include "movie/sound/SoundPlayCompleteCheck.h"

#include <algorithm>
#include <vector>

#include "platform/audio/SoundChannel.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

struct Check {
    Ref<SoundChannel> channel;
    Function fin;
    ZSetTimeout::Id timeoutID;
};

std::vector<Check> checks;

void finish(const Ref<SoundChannel>& channel) {
    const Value check = SoundPlayCompleteCheck::stopCheck(channel);
    if (check.opt("fin")) guardQuietly([&] { check["fin"](); });
}

void completeHandle(const Event& event) {
    finish(event.currentTarget.as<SoundChannel>());
}

}  // namespace

void SoundPlayCompleteCheck::check(const Ref<SoundChannel>& channel, const Function& fin, double timeout) {
    if (!channel) return;

    // Keeps the list to one check for each channel, which lets `stopCheck` be content with the
    // first match.
    stopCheck(channel);
    // An id of 0 stands for no time-out.
    checks.push_back({channel, fin, isNaN(timeout) ? 0 : ZSetTimeout::setTimeout(finish, timeout, channel)});
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, completeHandle);
}

Value SoundPlayCompleteCheck::stopCheck(const Ref<SoundChannel>& channel) {
    const auto found = std::find_if(checks.begin(), checks.end(),
                                    [&](const Check& check) { return check.channel == channel; });
    if (found == checks.end()) return nullptr;

    // Copied because erasing invalidates `found`, while the listener and the time-out still have
    // to be removed.
    const Check check = *found;
    checks.erase(found);
    check.channel->removeEventListener(SoundChannel::SOUND_COMPLETE, completeHandle);
    ZSetTimeout::clearTimeout(check.timeoutID);
    return Value::record({{"fin", check.fin}, {"timeoutID", check.timeoutID}});
}

void SoundPlayCompleteCheck::remove(const Function& fin) {
    // Walks a copy, since `stopCheck` erases from `checks`.
    for (const Check& check : std::vector(checks)) {
        if (check.fin == fin) stopCheck(check.channel);
    }
}

void SoundPlayCompleteCheck::dispose() {
    for (const Check& check : std::vector(checks)) stopCheck(check.channel);
}

}  // namespace quorin
