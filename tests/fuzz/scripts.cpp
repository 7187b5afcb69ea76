// Script source, as class files and designer fields hold it: lexed, parsed and registered, never run.
#include "Harness.h"
#include "parser/Script.h"

using namespace quorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from no classes and no cached trees, so that none depends on those before it.
    Script::reset(Value::record({{"name", "stage"}}));
    fuzz::run([&] { Script::LoadFromString(fuzz::bytesOf(data, size)); });
    return 0;
}
