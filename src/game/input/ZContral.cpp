#include "game/input/ZContral.h"

#include "platform/input/KeyCode.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

constexpr std::pair<std::string_view, int> kVirtualKeys[] = {{"up", 'W'},
                                                             {"down", 'S'},
                                                             {"left", 'A'},
                                                             {"right", 'D'},
                                                             {"a", 'J'},
                                                             {"b", 'K'},
                                                             {"c", 'L'},
                                                             {"d", KeyCode::SEMICOLON},
                                                             {"x", 'N'},
                                                             {"y", 'M'},
                                                             {"z", KeyCode::COMMA},
                                                             {"u", 'U'},
                                                             {"i", 'I'},
                                                             {"o", 'O'},
                                                             {"lock", 'Z'}};

}  // namespace

int ZContral::getKeyCode(std::string_view k) {
    for (const auto& [name, code] : kVirtualKeys)
        if (name == k) return code;
    return 0;
}

void ZContral::construct(const Ref<ZGameSprite>&, const Value&, const Value&, int type) {
    notBuilt("ZContral::construct");
    start(type);
}

void ZContral::start(int type) {
    notBuilt("ZContral::start");
    isContralStop_ = false;
    visible_ = type == 1;
}

void ZContral::stop(bool) {
    notBuilt("ZContral::stop");
    isContralStop_ = true;
}

void ZContral::setVisible(bool visible) {
    notBuilt("ZContral::visible");
    visible_ = visible;
}

}  // namespace quorin
