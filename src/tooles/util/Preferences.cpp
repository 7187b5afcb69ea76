/*
 * Keeps the player's and developers' settings in memory and in the local store. Each on-or-off
 * setting is a Switch, which reads the store at its first get and writes through on every set. The
 * image level follows the same pattern with a plain number. The public functions wrap these and
 * add what must happen along with a change, such as telling the sound player and the world.
 */
#include "tooles/util/Preferences.h"

#include "game/world/ZWorld.h"
#include "movie/sound/PlaySound.h"
#include "platform/storage/LocalStore.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr std::string_view kStoreName = "config";
constexpr double kFullImageLevel = 10;

Value stored(Key key) {
    return LocalStore::open(kStoreName)->get(key);
}

void store(Key key, const Value& value) {
    const auto config = LocalStore::open(kStoreName);
    config->set(key, value);
    // Flushed at once, so a choice does not wait for a later write.
    config->flush();
}

/// An on-or-off preference, which is read from the store once in a run.
class Switch {
public:
    /// How the store holds it: as a flag, or as 1 and -1.
    enum class Form { flag, sign };

    constexpr Switch(Key key, Form form, bool isOnAtFirst)
        : key_(key), form_(form), isOnAtFirst_(isOnAtFirst) {}

    bool get() {
        // In the sign form anything but -1 counts as on, a missing entry included, so
        // `isOnAtFirst_` matters only to the flag form.
        if (!isOn_) isOn_ = form_ == Form::sign ? stored(key_) != -1 : stored(key_).boolOr(isOnAtFirst_);
        return *isOn_;
    }

    void set(bool on) {
        // Set before the store is written, so get answers from memory and never reads the store
        // after a set.
        isOn_ = on;
        store(key_, form_ == Form::sign ? Value(on ? 1 : -1) : Value(on));
    }

private:
    Key key_;
    Form form_;
    bool isOnAtFirst_;
    // Empty until the first get or set.
    std::optional<bool> isOn_;
};

Switch sound("playSoundType", Switch::Form::sign, true);
Switch light("isShowLight", Switch::Form::sign, true);
Switch particles("isShowParticle", Switch::Form::flag, true);
Switch vibration("isVibrate", Switch::Form::flag, true);
Switch holdDirLib("isHoldDirLib", Switch::Form::flag, false);
Switch holdAllLib("isHoldAllLib", Switch::Form::flag, false);
// NaN until it is first read or set.
double imageLevel = kNaN;

const auto kMembers = defineStatics("tooles.Util")
                          .staticProperty("isPlaySound", isPlaySound, setIsPlaySound)
                          .staticProperty("isShowLight", isShowLight, setIsShowLight)
                          .staticProperty("isShowParticle", isShowParticle, setIsShowParticle)
                          .staticProperty("isVibrate", isVibrate, setIsVibrate)
                          .staticProperty("imglevel", imglevel, setImglevel)
                          .staticProperty("isHoldDirLib", isHoldDirLib, setIsHoldDirLib)
                          .staticProperty("isHoldAllLib", isHoldAllLib, setIsHoldAllLib)
                          .staticFunction("vibrate", vibrate);

}  // namespace

bool isPlaySound() {
    return sound.get();
}

void setIsPlaySound(bool on) {
    sound.set(on);
    // Comes after the switch has changed, so whatever asks isPlaySound from here on gets the new
    // answer.
    PlaySound::flushAll();
    // There may be no world yet, for instance when the setting is changed outside a scene.
    if (const auto world = ZWorld::instance) world->modityAroundSound();
}

bool isShowLight() {
    return light.get();
}

void setIsShowLight(bool on) {
    light.set(on);
}

bool isShowParticle() {
    return particles.get();
}

void setIsShowParticle(bool on) {
    particles.set(on);
}

bool isVibrate() {
    return vibration.get();
}

void setIsVibrate(bool on) {
    vibration.set(on);
}

int imglevel() {
    // An entry that is missing or no number gives 10. The result is kept in memory but not written
    // back.
    if (isNaN(imageLevel)) imageLevel = givenOr(stored("imglevel").numberOr(kNaN), kFullImageLevel);
    return toInt(imageLevel);
}

void setImglevel(int level) {
    imageLevel = level;
    store("imglevel", level);
}

bool isHoldDirLib() {
    // Outside a demo build the store is not even read. The setter has no such test, so a choice
    // made there is still saved.
    return isDemo && holdDirLib.get();
}

void setIsHoldDirLib(bool on) {
    holdDirLib.set(on);
}

bool isHoldAllLib() {
    return isDemo && holdAllLib.get();
}

void setIsHoldAllLib(bool on) {
    // Holding all libraries includes those of the folders. Switching this off again leaves
    // isHoldDirLib on.
    if (on) setIsHoldDirLib(true);
    holdAllLib.set(on);
}

void vibrate(double duration) {
    guardQuietly([&] {
        // `_vibrate` is a hook that may be empty. A failure in it is swallowed, since a missed
        // vibration should not stop the caller.
        if (_vibrate && isVibrate()) _vibrate(duration);
    });
}

}  // namespace quorin::Util
