/*
 * Classifies spellings by looking them up in two fixed tables, one for keywords and one for
 * single-character marks. The lexer asks keywordType() about each word it has read that is no
 * literal, and markType() about a character that begins no operator; an empty answer means that
 * the text is in neither role. The words `as`, `is`, `instanceof` and `in` have the type of the
 * comparison operators, so the parser handles them on the same level as `==`.
 */
#include "parse/Token.h"

#include <algorithm>

namespace quorin {
namespace {

using enum TokenType;

// `kindName` is filled in for marks alone, as getDec() searches only that table.
struct Spelling {
    std::string_view text;
    TokenType type;
    std::string_view kindName = {};
};

/// The keywords.
constexpr Spelling wordpatten[] = {
    {"as", COP},
    {"is", COP},
    {"instanceof", COP},
    {"in", COP},
    {"extends", keyextends},
    {"package", keypackage},
    {"for", keyfor},
    {"var", keyvar},
    {"new", keynew},
    {"class", keyclass},
    {"function", keyfunction},
    {"if", keyif},
    {"else", keyelse},
    {"while", keywhile},
    {"return", keyreturn},
    {"import", keyimport},
    {"public", keypublic},
    {"private", keyprivate},
    {"protected", keyprotected},
    {"switch", keyswitch},
    {"case", keycase},
    {"break", keybreak},
    {"continue", keycontinue},
    {"default", keydefault},
    {"try", keytry},
    {"catch", keycatch},
    {"finally", keyfinally},
    {"each", keyeach},
};

constexpr Spelling kMarks[] = {
    {"(", LParent, "LParent"}, {")", RParent, "RParent"},   {"{", LBRACE, "LBRACE"},
    {"}", RBRACE, "RBRACE"},   {"[", LBRACKET, "LBRACKET"}, {"]", RBRACKET, "RBRACKET"},
    {".", DOT, "DOT"},         {",", COMMA, "COMMA"},       {";", Semicolon, "Semicolon"},
    {":", Colon, "Colon"},
};

// Matches the whole text exactly. The pointer leads into the table itself, so it outlives the
// span; null means no match.
const Spelling* find(std::span<const Spelling> table, std::string_view text) {
    const auto found = std::ranges::find(table, text, &Spelling::text);
    return found == table.end() ? nullptr : &*found;
}

std::optional<TokenType> typeOf(const Spelling* spelling) {
    return spelling ? std::optional(spelling->type) : std::nullopt;
}

}  // namespace

std::optional<TokenType> Token::keywordType(std::string_view text) {
    return typeOf(find(wordpatten, text));
}

std::optional<TokenType> Token::markType(std::string_view text) {
    return typeOf(find(kMarks, text));
}

std::string Token::getDec(std::string_view text) {
    const Spelling* mark = find(kMarks, text);
    // `(` gives `LParent`, while a text that is no mark comes back unchanged.
    return std::string(mark ? mark->kindName : text);
}

std::string Token::getTypeName(std::string_view text) {
    return (iskeyword(text) ? "TokenType.key" : "TokenType.") + getDec(text);
}

bool Token::isVisibility() const {
    return type == keypublic || type == keyprivate || type == keyprotected;
}

}  // namespace quorin
