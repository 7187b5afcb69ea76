// The game server's replies as the client takes them: unscrambled, read, and their items handed out to the
// requests and listeners that wait for them.
#include "Harness.h"
#include "game/connserver/HttpConnect.h"
#include "tooles/util/Cipher.h"

using namespace quorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = fuzz::bytesOf(data, size);
    fuzz::run([&] {
        const auto connect = make<HttpConnect>(Value::list({"http://127.0.0.1:9"}).as<List>());
        connect->addEventListener(HttpConnect::EVENT_OTHER_RECE,
                                  [](const Event& event) { event.data.size(); });
        // The seeds are plain JSON, which is what the reader sees once the body is unscrambled.
        connect->receString(std::string(body));
        Util::decodeContent(body, Util::sidtoint(Util::defKey()));
        connect->dispose();
    });
    return 0;
}
