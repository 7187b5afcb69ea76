#include "tooles/UploadPostHelper.h"

#include "runtime/Random.h"
#include "runtime/Strings.h"

namespace quorin::UploadPostHelper {
namespace {

std::string drawBoundary() {
    constexpr int kLength = 32;
    constexpr int kLetters = 25;  // "a" to "y"
    std::string boundary;
    for (int i = 0; i < kLength; ++i) boundary += static_cast<char>('a' + Random::below(kLetters));
    return boundary;
}

/// A header's value in quotation marks, which nothing inside it can close.
std::string inQuotes(std::string_view bytes) {
    std::string escaped;
    for (const char c : bytes) {
        if (c == '"' || c == '\r' || c == '\n') {
            escaped += fmt::format("%{:02X}", static_cast<int>(c));
        } else {
            escaped += c;
        }
    }
    return '"' + escaped + '"';
}

/// The start of a part, up to the end of its name, which has one byte for each character.
std::string partNamed(std::string_view name) {
    std::string bytes;
    for (const char16_t unit : text::toUtf16(name)) bytes += static_cast<char>(unit);
    return fmt::format("--{}\r\nContent-Disposition: form-data; name={}", getBoundary(), inQuotes(bytes));
}

std::string textPart(std::string_view name, std::string_view value) {
    return fmt::format("{}\r\n\r\n{}\r\n", partNamed(name), value);
}

}  // namespace

const std::string& getBoundary() {
    static const std::string boundary = drawBoundary();
    return boundary;
}

std::string getPostData(std::string_view fileName, std::string_view byteArray,
                        std::string_view uploadDataFieldName, const Value& parameters) {
    parameters.set("Filename", fileName);

    std::string body;
    for (const auto& [name, value] : parameters.entries()) body += textPart(name.view(), value.toText());
    body += fmt::format("{}; filename={}\r\nContent-Type: application/octet-stream\r\n\r\n{}\r\n",
                        partNamed(uploadDataFieldName), inQuotes(fileName), byteArray);
    return body + textPart("Upload", "Submit Query") + "--" + getBoundary() + "--";
}

}  // namespace quorin::UploadPostHelper
