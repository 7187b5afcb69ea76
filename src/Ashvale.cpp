/*
 * Seeds the random numbers from the settings, or else from the clock, before making the launcher,
 * which keeps itself alive through `AshvaleLib::instance`.
 */
#include "Ashvale.h"

#include "AshvaleLib.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "runtime/Random.h"

namespace quorin::launcher {

void Ashvale::start() {
    const Settings& settings = Settings::current();
    Random::seed(settings.seed.value_or(toInt64(Clock::date())));
    make<AshvaleLib>(settings.device != DeviceProfile::Desktop, Value(), settings.channel);
}

}  // namespace quorin::launcher
