#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

class Face;

struct FontInfo {
    std::string name;
    /// "regular", "bold", "italic" or "boldItalic".
    std::string style;
    /// "embedded" for a registered font, "device" for an installed one.
    std::string type;

    bool operator==(const FontInfo&) const = default;
};

/// The fonts that text can name: those the game has registered, then those installed on the machine.
/// Any other name means the default font, which has Chinese characters. Nothing is loaded until it is used.
namespace Fonts {

/// Registers the faces of a TrueType or OpenType file or collection, under their own family names or all
/// under `name`, and tells which they are. Throws, and registers nothing, when the bytes are no font.
/// A face of the same name and style as an earlier one takes its place.
std::vector<FontInfo> add(std::string bytes, std::string_view name = {});

/// In the order of their registration.
std::vector<FontInfo> registered();
/// By name.
std::vector<FontInfo> installed();

/// The face of that name that comes nearest to the style. Faces live for the rest of the run.
/// Throws only on a machine with no font at all.
Face& find(const std::string& name, bool bold, bool italic);
/// `wanted` if it has the character, else a face that does, else `wanted` all the same.
Face& findWith(char32_t code, Face& wanted);

}  // namespace Fonts
}  // namespace quorin
