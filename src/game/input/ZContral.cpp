#include "game/input/ZContral.h"

#include "platform/input/KeyCode.h"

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

}  // namespace quorin
