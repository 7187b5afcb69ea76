/*
 * Treats each list sheet as one job and each of its rows as a seller, whose file maps page to box
 * id to candidates. Sheets are isolated from each other, but not the sellers within one: after a
 * fault the sellers further up are not written, while the files already made stay.
 */
#include "logic/tables/ParseTiejiangpu.h"

#include "logic/tables/DerivedFiles.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/GameData.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

void writeSellers(std::string_view jobName, const Value& sellers) {
    const std::string job = PinYinUtil::toPinyin(Util::getNameByJobID(jobName));
    for (const Value& seller : lastToFirst(sellers)) {
        const Value pages = Value::record();
        for (const Value& page : lastToFirst(seller["arr"])) pages.put(page["page"], boxesOf(page));
        const std::string who = PinYinUtil::toPinyin(seller["who"].str());
        write(tableFolder("daojubiao"), fmt::format("{}_{}.jobj", who, job), pages);
    }
}

}  // namespace

void ParseTiejiangpu::parse(const Value& obj) {
    for (const Entry& sheet : obj.entries()) {
        if (sheet.value.isList()) isolate([&] { writeSellers(sheet.key, sheet.value); });
    }
}

}  // namespace quorin
