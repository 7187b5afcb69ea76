// Script source, as class files and designer fields hold it: lexed, parsed and registered, never run.
#include "Harness.h"
#include "parser/Script.h"

using namespace quorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Script::init(Value::record({{"name", "stage"}})), true);
    (void)ready;
    fuzz::run([&] { Script::LoadFromString(fuzz::bytesOf(data, size)); });
    return 0;
}
