#include "logic/boot/MainLogic.h"
#include "logic/tables/DerivedFiles.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin {

void MainLogic::updateGlobalJson() {
    const std::string fileName = PinYinUtil::toPinyin("全局静态变量") + ".jobj";
    const auto assets = ZAssetManager::getInstance();
    assets->disposeLib(fileName);

    // From the bottom up, so that of two rows with one key the upper wins.
    for (const Value& row :
         DerivedFiles::lastToFirst(assets->readJson(Util::tablePath(fileName)).opt("Sheet1"))) {
        Util::staticObj.put(row["key"], row["val"]);
    }
}

}  // namespace quorin
