#pragma once

#include <string>
#include <string_view>

namespace quorin {

/// Base64 as the server expects store receipts: each character stands for one byte, its low eight bits, and
/// the symbols come in lines of 76.
class Base64 {
public:
    static std::string Encode(std::string_view str);
    static std::string Decode(std::string_view str);
    static std::string StringReplaceAll(std::string_view source, std::string_view find,
                                        std::string_view replacement);
};

}  // namespace quorin
