#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace quorin {

enum class TokenType : uint8_t {
    LBRACE,
    RBRACE,
    LParent,
    RParent,
    LBRACKET,
    RBRACKET,
    DOT,
    COMMA,
    Semicolon,
    Colon,
    Assign,     ///< = += -= *= /= %=
    INCREMENT,  ///< ++ --
    MOP,        ///< An arithmetic or bitwise operator.
    LOP,        ///< && ||
    LOPNot,
    COP,  ///< A comparison, or one of the words as, is, in and instanceof.
    constant,
    ident,
    keyextends,
    keypackage,
    keyfor,
    keyvar,
    keynew,
    keyclass,
    keyfunction,
    keyif,
    keyelse,
    keywhile,
    keyreturn,
    keyimport,
    keypublic,
    keyprivate,
    keyprotected,
    keyswitch,
    keycase,
    keybreak,
    keycontinue,
    keydefault,
    keytry,
    keycatch,
    keyfinally,
    keyeach,
};

/// One word, literal or mark of a script's text.
struct Token {
    /// The kind of token that a keyword or punctuation mark makes; none for any other text.
    static std::optional<TokenType> keywordType(std::string_view text);
    static std::optional<TokenType> markType(std::string_view text);
    static bool iskeyword(std::string_view text) { return keywordType(text).has_value(); }
    /// The name of a punctuation mark's kind; any other text as it is.
    static std::string getDec(std::string_view text);
    /// "TokenType.keyif" for "if", "TokenType.DOT" for ".".
    static std::string getTypeName(std::string_view text);

    std::string_view getLine() const { return linestr.view(); }
    bool isVisibility() const;

    TokenType type = TokenType::constant;
    /// A literal's value, the list of a word's dotted parts, or an operator's text.
    Value value;
    /// As written; for a string, its content.
    std::string word;
    /// Counted from 0.
    int line = 0;
    Text linestr;
    int index = 0;
};

}  // namespace quorin
