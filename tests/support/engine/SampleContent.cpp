#include "support/engine/SampleContent.h"

#include "logic/boot/MainLogic.h"
#include "support/engine/Assets.h"
#include "support/runner/Folders.h"
#include "tooles/util/State.h"

namespace quorin::test {

void useSampleContent() {
    installFileHooks();
    Util::applicationDirectoryPath = buildDir() + "/content/installed";
    Util::vmDir = "demovmserver";
    MainLogic::updateGlobalJson();
}

}  // namespace quorin::test
