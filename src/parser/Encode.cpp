/*
 * Turns a value into literal text by recursion: `appendLiteral` picks a form by the value's kind,
 * and the list and object writers call it again for their contents. Everything is appended to one
 * shared string, which `Script::encode` returns. Lists and objects put a comma after each element,
 * and `close` takes back the last one.
 */
#include "parse/Nesting.h"
#include "parser/Members.h"
#include "parser/Script.h"

namespace quorin {
namespace {

void appendLiteral(std::string& out, const Value& value);

void appendQuoted(std::string& out, std::string_view text) {
    // The two strings pair up by position and must stay in step: a newline is at index 4 here, and
    // index 4 of `kWritten` is `n`.
    constexpr std::string_view kMeant = "\"\\\b\f\n\r\t";
    constexpr std::string_view kWritten = "\"\\bfnrt";
    out += '"';
    for (const char c : text) {
        const size_t escape = kMeant.find(c);
        if (escape != kMeant.npos) out += '\\';
        out += escape != kMeant.npos ? kWritten[escape] : c;
    }
    out += '"';
}

void close(std::string& out, char bracket) {
    // An empty list still ends in `[`, so nothing is removed; `[1,2,` becomes `[1,2]`.
    if (out.ends_with(',')) out.pop_back();
    out += bracket;
}

void appendList(std::string& out, const Value& list) {
    out += '[';
    for (const Value& item : list.items()) {
        if (item.isPresent()) appendLiteral(out, item);
        out += ',';
    }
    close(out, ']');
}

void appendObject(std::string& out, const Value& object) {
    out += '{';
    // An engine object's properties lead on to the whole scene, so it counts as having none.
    if (object.isRecord() || DY::of(object)) {
        for (const Text& key : members::names(object)) {
            out.append(key.view()).append(":");
            appendLiteral(out, object[key]);
            out += ',';
        }
    }
    close(out, '}');
}

void appendLiteral(std::string& out, const Value& value) {
    const Nesting nesting;
    if (value.isAbsent()) {
        out += "null";
    } else if (value.isBool() || value.isNumber()) {
        out += value.toText();
    } else if (value.isText()) {
        appendQuoted(out, value.view());
    } else if (value.isList()) {
        appendList(out, value);
    } else {
        appendObject(out, value);
    }
}

}  // namespace

std::string Script::encode(const Value& value) {
    std::string out;
    appendLiteral(out, value);
    return out;
}

}  // namespace quorin
