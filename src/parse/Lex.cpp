/*
 * Cuts a script text into the token list `words`, in one pass that the constructor runs to its
 * end. Line ends are normalised first; then the loop skips blanks and comments and reads one token
 * at a time, with readToken choosing the reader from the next one or two characters. The readers
 * share the cursor `position_` and move it past what they read even when they throw, so the loop
 * can resume behind a bad spot. `line_` counts the newlines skipped between tokens and picks the
 * source line stored with each token.
 */
#include "parse/Lex.h"

#include "parse/GNode.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

using enum TokenType;

/// Each report quotes the rest of the text, so a file of junk must not be reported to its end.
constexpr int kMostErrors = 100;

struct OperatorSpelling {
    std::u16string_view text;
    TokenType type;
};

/// The longer spellings come first.
constexpr OperatorSpelling kOperators[] = {
    {u"+=", Assign},    {u"-=", Assign},    {u"*=", Assign}, {u"/=", Assign}, {u"%=", Assign},
    {u"++", INCREMENT}, {u"--", INCREMENT}, {u"&&", LOP},    {u"||", LOP},    {u"!=", COP},
    {u"==", COP},       {u">=", COP},       {u"<=", COP},    {u">>", MOP},    {u"<<", MOP},
    {u"+", MOP},        {u"-", MOP},        {u"*", MOP},     {u"/", MOP},     {u"%", MOP},
    {u"&", MOP},        {u"|", MOP},        {u"!", LOPNot},  {u"=", Assign},  {u">", COP},
    {u"<", COP},
};

// A carriage return needs no entry, since the constructor has turned each one into a newline.
bool isBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\u00a0' || unit == u'\u3000';
}

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

/// -1 for what is no hexadecimal digit.
int hexDigit(char16_t unit) {
    if (isDigit(unit)) return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return unit >= u'A' && unit <= u'F' ? unit - u'A' + 10 : -1;
}

/// What a backslash and `unit` stand for; 0 when the pair stays as written.
char16_t unescaped(char16_t unit) {
    constexpr std::u16string_view kWritten = u"\"/\\bfnrt";
    constexpr std::u16string_view kMeant = u"\"/\\\b\f\n\r\t";
    // The two strings run in parallel: `n` is at index 5 of kWritten, and index 5 of kMeant is the
    // newline.
    const size_t index = kWritten.find(unit);
    return index == kWritten.npos ? 0 : kMeant[index];
}

Token plainToken(TokenType type, const std::string& word) {
    return {.type = type, .value = word, .word = word};
}

}  // namespace

std::unordered_map<std::string, Ref<GNode>> Lex::treecach;

Lex::Lex(std::string_view source, bool undot) : undot_(undot) {
    // The pair is replaced before the lone carriage return; the other way round, each Windows line
    // end would become two newlines and the line numbers would drift.
    const std::string normalised = text::replaceAll(text::replaceAll(source, "\r\n", "\n"), "\r", "\n");
    text_ = text::toUtf16(normalised);
    for (const std::string& line : text::split(normalised, "\n")) lines_.emplace_back(line);

    for (int errors = 0; errors < kMostErrors;) {
        try {
            skipBlanksAndComments();
            if (atEnd()) break;
            Token token = readToken();
            token.line = line_;
            token.linestr = lines_[line_];
            token.index = static_cast<int>(words.size());
            words.push_back(std::move(token));
        } catch (const Error& error) {
            trace(fmt::format("词法分析{}", error.what()));
            ++errors;
        }
    }
}

void Lex::dropVisibility() {
    std::erase_if(words, [](const Token& token) { return token.isVisibility(); });
    // Erasing shifts the later tokens, so the stored indexes are renumbered: of `public var x`,
    // numbered 0 to 2, `var` becomes 0 and `x` becomes 1.
    for (int index = 0; Token & token : words) token.index = index++;
}

// Gives 0 past the end. That is no blank, digit or letter, so the loops that scan for those stop
// there without a check of their own.
char16_t Lex::peek(size_t ahead) const {
    return position_ + ahead < text_.size() ? text_[position_ + ahead] : 0;
}

bool Lex::isLetter(char16_t unit) const {
    const bool isLatin = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    const bool isChinese = unit >= u'\u4e00' && unit <= u'\u9fa5';
    return isLatin || isChinese || unit == u'_' || (undot_ && unit == u'.');
}

// The cursor marks the end of the piece, so a reader moves it first and then asks for the text.
std::string Lex::textFrom(size_t start) const {
    return text::fromUtf16(std::u16string_view(text_).substr(start, position_ - start));
}

void Lex::failHere(std::string_view message, size_t position) const {
    fail("{}词法分析出错:{}当前位置={}", lines_[line_], message, position);
}

void Lex::skipBlanksAndComments() {
    while (true) {
        if (isBlank(peek())) {
            if (text_[position_++] == u'\n') ++line_;
        } else if (peek() == u'/' && peek(1) == u'/') {
            while (!atEnd() && peek() != u'\n') ++position_;
        } else if (peek() == u'/' && peek(1) == u'*') {
            skipBlockComment();
        } else {
            return;
        }
    }
}

void Lex::skipBlockComment() {
    for (position_ += 2; peek() != u'*' || peek(1) != u'/'; ++position_) {
        if (atEnd()) failHere("Multi-line comment not closed", position_ + 1);
        if (peek() == u'\n') ++line_;
    }
    position_ += 2;
}

Token Lex::readToken() {
    const char16_t first = peek();
    if (first == u'"' || first == u'\'') return readString();
    if (first == u'#') return readHexadecimal(1);
    if (first == u'0' && peek(1) == u'x') return readHexadecimal(2);
    if (isDigit(first)) return readNumber();
    // A dot counts as a letter in dotted-name mode, but it cannot begin a name; a leading one goes
    // to readOperator and becomes a DOT mark.
    return isLetter(first) && first != u'.' ? readWord() : readOperator();
}

Token Lex::readOperator() {
    const std::u16string_view rest = std::u16string_view(text_).substr(position_);
    // The first match wins, which is why the table's order matters: with `>` ahead of `>=`, the
    // text `>=` would give two tokens.
    for (const auto& [spelling, type] : kOperators) {
        if (!rest.starts_with(spelling)) continue;
        position_ += spelling.size();
        return plainToken(type, text::fromUtf16(spelling));
    }

    // The cursor moves on before textFrom runs, so the piece is exactly one unit long. It also
    // means that an unknown character is already passed when the error is thrown.
    const std::string mark = textFrom(position_++);
    if (const auto type = Token::markType(mark)) return plainToken(*type, mark);
    failHere(fmt::format("{}Unexpected {} encountered", position_, text::fromUtf16(rest.substr(1))),
             position_);
}

Token Lex::readHexadecimal(size_t prefixLength) {
    const size_t start = position_ += prefixLength;
    uint32_t number = 0;
    // For `#ff` the number goes from 0 to 15 and then to 15 * 16 + 15 = 255. The token's word is
    // `ff`, without the prefix.
    for (; hexDigit(peek()) >= 0; ++position_) number = number * 16 + hexDigit(peek());
    return {.type = constant, .value = number, .word = textFrom(start)};
}

Token Lex::readNumber() {
    const size_t start = position_;
    while (isDigit(peek()) || peek() == u'.' || peek() == u'_') ++position_;
    const std::string run = textFrom(start);
    // Designer keys such as 1_2 can be written as names.
    if (text::contains(run, "_")) return plainToken(ident, run);
    return {.type = constant, .value = toNumber(run), .word = run};
}

Token Lex::readWord() {
    const size_t start = position_;
    while (isLetter(peek()) || isDigit(peek())) ++position_;
    const std::string word = textFrom(start);
    // Only dotted-name mode can get here, as a dot otherwise ends the word.
    if (word.ends_with('.')) failHere("ID不允许后后缀", position_ + 1);

    if (word == "true" || word == "false") return {.type = constant, .value = word == "true", .word = word};
    if (word == "null") return {.type = constant, .value = nullptr, .word = word};
    // The whole word is looked up, so `a.in` stays an identifier although `in` is a keyword. The
    // value holds the parts between the dots, which Parser::addNames turns into separate steps.
    return {.type = Token::keywordType(word).value_or(ident), .value = text::split(word, "."), .word = word};
}

Token Lex::readString() {
    const char16_t quote = text_[position_++];
    std::u16string content;
    while (!atEnd()) {
        const char16_t unit = text_[position_++];
        if (unit == quote) return plainToken(constant, text::fromUtf16(content));
        if (unit != u'\\' || atEnd()) {
            content += unit;
        } else if (const char16_t next = text_[position_++]; unescaped(next)) {
            content += unescaped(next);
        } else {
            // An unknown escape keeps its backslash: `\d` stays two characters.
            content += {unit, next};
        }
    }
    failHere("Unterminated string literal", position_ + 1);
}

}  // namespace quorin
