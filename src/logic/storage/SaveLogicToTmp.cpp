/*
 * Keeps a table of values in memory and copies it to the file tmpConfig as AMF3. Reads are
 * answered from memory, while save only restarts a short timer, so that a burst of changes costs
 * one write. construct loads the table and offers save and getObject through Util.
 */
#include "logic/storage/SaveLogicToTmp.h"

#include "platform/time/Timer.h"
#include "runtime/codec/Amf3.h"
#include "tooles/Log.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kWriteDelayMs = 100;

}  // namespace

Ref<SaveLogicToTmp> SaveLogicToTmp::instance;

Ref<SaveLogicToTmp> SaveLogicToTmp::getInstance() {
    if (!instance) instance = make<SaveLogicToTmp>();
    return instance;
}

void SaveLogicToTmp::construct() {
    file_ = File(Util::tmpDirectoryPath + Util::separator + "tmpConfig");
    Log::debug("加载文件:" + file_.nativePath());
    // Losing the file costs no more than a download.
    guardQuietly([&] {
        // Anything but a record is ignored, and table_ keeps its initial value.
        if (const Value stored = amf3::decode(file_.read()); stored.isRecord()) table_ = stored;
    });

    Util::saveTmpLogic = bind(&SaveLogicToTmp::save);
    Util::readTmpLogic = bind(&SaveLogicToTmp::getObject);
}

Value SaveLogicToTmp::getObject(Key key) const {
    return table_.has(key) ? table_[key] : nullptr;
}

void SaveLogicToTmp::save(Key key, const Value& value) {
    table_.set(key, value);
    // Saves at 0 and 60 ms give one write, at about 160 ms.
    Timer::clear(writeTimer_);
    writeTimer_ = Timer::setTimeout(bind(&SaveLogicToTmp::saveToFile), kWriteDelayMs);
}

// Writes early only if a save is still waiting for its timer.
void SaveLogicToTmp::flush() {
    if (Timer::isPending(writeTimer_)) saveToFile();
}

void SaveLogicToTmp::saveToFile() {
    Timer::clear(writeTimer_);
    guard("saveToFileErr:", [&] {
        trace("保存文件:" + file_.nativePath());
        file_.write(amf3::encode(table_));
    });
}

}  // namespace quorin
