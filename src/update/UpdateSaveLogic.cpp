#include "update/UpdateSaveLogic.h"

#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "update/Update.h"

namespace quorin::launcher {
namespace {

constexpr double kWriteDelayMs = 100;

}  // namespace

Ref<UpdateSaveLogic> UpdateSaveLogic::getInstance() {
    static const auto instance = make<UpdateSaveLogic>();
    return instance;
}

File UpdateSaveLogic::file() {
    return File(Update::tmpDirectoryPath()).child(kFileName);
}

void UpdateSaveLogic::readUnlessFound() {
    if (isFound_ || !file().exists()) return;

    isFound_ = true;
    trace("加载文件:" + file().nativePath());
    guard("tmpConfigErr:", [&] {
        if (const Value stored = amf3::decode(file().read()); stored.isRecord()) data_ = stored;
    });
}

Value UpdateSaveLogic::getObject(Key key) {
    readUnlessFound();
    return data_[key];
}

void UpdateSaveLogic::save(Key key, Value value) {
    readUnlessFound();
    data_.set(key, std::move(value));
    Timer::clear(writeTimer_);
    writeTimer_ = Timer::setTimeout(bind(&UpdateSaveLogic::saveToFile), kWriteDelayMs);
}

void UpdateSaveLogic::saveToFile() {
    // A later write would undo what the main module has recorded by then.
    Timer::clear(writeTimer_);
    trace("保存文件:" + file().nativePath());
    file().write(amf3::encode(data_));
    isFound_ = true;
}

void UpdateSaveLogic::forget() {
    data_ = Value::record();
    isFound_ = false;
}

}  // namespace quorin::launcher
