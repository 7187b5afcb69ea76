#include "game/debug/commands/ConsoleCommands.h"

#include "game/debug/DebugUDP.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"

namespace quorin::ConsoleCommands {

void addAll() {
    addApplication();
    addPlayer();
    addDisplay();
    addDiagnostics();
}

Value add(Key name, Command command, const char* desc) {
    const Function fun([command](const Value& parameter, const Value& peer) {
        command(parameter.view(), peer.maybeText());
    });
    const Value record = DebugUDP::addCommend(name, fun, desc ? desc : "");
    if (!desc) record.remove("desc");
    return record;
}

Words::Words(std::string_view parameter) : words_(text::split(parameter, " ")) {}

int Words::integer(size_t index) const {
    return has(index) ? Value(words_[index]).toInt() : 0;
}

double Words::number(size_t index) const {
    return has(index) ? Value(words_[index]).toNumber() : kNaN;
}

std::vector<Value> Words::from(size_t index) const {
    std::vector<Value> rest;
    for (size_t i = index; i < words_.size(); ++i) rest.emplace_back(words_[i]);
    return rest;
}

void reply(std::string_view text, const MaybeText& name) {
    DebugUDP::getInstance()->showlog(text, name);
}

void replyJson(const Value& value, const MaybeText& name) {
    DebugUDP::getInstance()->reply(json::stringify(value), name, true);
}

}  // namespace quorin::ConsoleCommands
