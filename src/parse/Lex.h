#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "parse/Token.h"

namespace quorin {

class GNode;

/// The lexer: cuts the whole of one script text into tokens. A lexical error goes to the trace output and
/// leaves a gap, at which the parser usually fails.
class Lex {
public:
    /// The trees of loose code, by source text.
    static std::unordered_map<std::string, Ref<GNode>> treecach;

    /// With `undot`, a dotted path such as a.b.c is one identifier.
    explicit Lex(std::string_view source, bool undot = false);

    /// Takes out the keywords public, private and protected, wherever they stand.
    void dropVisibility();

    std::vector<Token> words;

private:
    char16_t peek(size_t ahead = 0) const;
    bool atEnd() const { return position_ >= text_.size(); }
    bool isLetter(char16_t unit) const;
    std::string textFrom(size_t start) const;
    [[noreturn]] void failHere(std::string_view message, size_t position) const;

    void skipBlanksAndComments();
    void skipBlockComment();
    Token readToken();
    Token readOperator();
    Token readHexadecimal(size_t prefixLength);
    Token readNumber();
    Token readWord();
    Token readString();

    std::u16string text_;
    std::vector<Text> lines_;
    size_t position_ = 0;
    int line_ = 0;
    bool undot_;
};

}  // namespace quorin
