#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

/// The console's own commands, which it lists from the moment it exists. Each facet registers its group.
namespace quorin::ConsoleCommands {

void addAll();

void addApplication();
void addPlayer();
void addDisplay();
void addDiagnostics();

/// A command's parameter as its words: split at every single blank, so that two blanks give an empty word.
class Words {
public:
    explicit Words(std::string_view parameter);

    bool has(size_t index) const { return index < words_.size(); }
    /// "" when missing.
    std::string at(size_t index) const { return has(index) ? words_[index] : std::string(); }
    /// The whole number, its fraction cut; 0 for an empty, missing or non-numeric word.
    int integer(size_t index) const;
    /// 0 for an empty word, NaN for a missing or non-numeric one.
    double number(size_t index) const;
    /// The words from `index` on, as text arguments.
    std::vector<Value> from(size_t index) const;

private:
    std::vector<std::string> words_;
};

/// (parameter, the console that sent it, or null when the command was typed on the device).
using Command = void (*)(std::string_view parameter, const MaybeText& name);
/// Registers a command; a null `desc` leaves the record without one. Gives the record.
Value add(Key name, Command command, const char* desc);

/// Answers the console that sent the command.
void reply(std::string_view text, const MaybeText& name);
void replyJson(const Value& value, const MaybeText& name);

}  // namespace quorin::ConsoleCommands
