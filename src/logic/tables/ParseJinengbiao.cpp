/*
 * Lays the new sheets over those of the stored file, so that tables installed one after the other
 * keep each other's sheets; a sheet of the same name is replaced.
 */
#include "logic/tables/ParseJinengbiao.h"

#include "logic/tables/DerivedFiles.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {

using namespace DerivedFiles;

void ParseJinengbiao::parse(const Value& o) {
    constexpr std::string_view kFileName = "jinengbiao.jobj";

    const Value current = readBack(tableFolder(kFileName));
    const Value merged = current.isPresent() ? current : Value::record();
    for (const auto& [name, sheet] : o.entries()) merged.set(name, sheet);

    write(tableFolder(), kFileName, merged);
    ZAssetManager::getInstance()->disposeLib(kFileName, true);
}

}  // namespace quorin
