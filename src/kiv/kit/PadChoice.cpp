/*
 * Switches between the two on-screen pads. The choice is stored first, then the live pad is
 * rebuilt from the chosen library, at once when that is loaded and otherwise from the load's
 * callback.
 */
#include "kiv/kit/PadChoice.h"

#include "game/input/ZContral.h"
#include "game/ui/ZContralView.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Hooks.h"

namespace quorin::kit {
namespace {

// The order matters: `padOf` takes index 1 for pad 2 and index 0 for every other number.
constexpr Pad kPads[] = {
    {kRoundModel, "com.velkor.quorin.ui.RoundControl", "更新成圆盘操作方式"},
    {kButtonModel, "com.velkor.quorin.ui.ButtonContral", "更新成按钮操作方式"},
};

void rebuildPad(const Value& libObj, const Function& ready) {
    // With no live pad there is nothing to rebuild, yet `ready` is still called.
    if (ZContral::instance) ZContral::instance->updateContralView(libObj);
    if (ready) ready();
}

void padLoaded(const Value& libObj, const std::string& model, const Function& ready) {
    // A later choice wins over a load that was still under way.
    if (libObj.isAbsent() || ZContralView::contralModel() != model) return;
    if (Util::addHoldLib) guard("addHoldLibErr:", [&] { Util::addHoldLib(libObj); });
    rebuildPad(libObj, ready);
}

}  // namespace

const Pad& padOf(int pad) {
    return kPads[pad == 2 ? 1 : 0];
}

int currentPad() {
    return ZContralView::contralModel() == kButtonModel ? 2 : 1;
}

bool choosePad(int pad, const Value& analytics, const Function& ready) {
    const Pad& chosen = padOf(pad);
    if (ZContralView::contralModel() == chosen.model) return false;

    // Stored before the load starts, because `padLoaded` compares its own model with the stored
    // one and drops a load that no longer matches.
    ZContralView::setContralClass(std::string(chosen.className));
    ZContralView::setContralModel(std::string(chosen.model));
    Util::saveSDK(kControlEvent, analytics);
    const std::string model(chosen.model);
    if (const Value lib = ZAssetManager::getInstance()->getLibObj(model); lib.isPresent()) {
        // On this path `ready` runs before `choosePad` returns.
        rebuildPad(lib, ready);
        return true;
    }
    ZAssetManager::load(model, "other",
                        Function([model, ready](const Value& lib) { padLoaded(lib, model, ready); }));
    return true;
}

}  // namespace quorin::kit
