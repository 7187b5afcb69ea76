// Designer tables as the game reads them from its package and from hot updates: AMF3, or JSON that may be
// scrambled and compressed. The same bytes also go to the plain JSON reader.
#include "Harness.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/TableFile.h"

using namespace quorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::run([&] {
        const Value table = TableFile::decode(bytes);
        // What comes back must be whole enough to be stored again.
        fuzz::run([&] {
            if (table.isRecord() || table.isList()) TableFile::encode(table);
        });
        fuzz::release(table);
    });
    fuzz::run([&] {
        const Value parsed = json::parse(bytes);
        json::stringify(parsed);
        fuzz::release(parsed);
    });
    return 0;
}
