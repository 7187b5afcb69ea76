#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/storage/File.h"
#include "source/Node.h"

namespace quorin::pack {

/// The folder of sources, and the definitions that all of them share. Paths are relative to the folder.
///
/// It notes what is asked of it, so that a product is made again only when something that it used has
/// changed.
class Content {
public:
    /// What a shared file, a library or a table may define for `$name`, `style:` and `use:`.
    static constexpr std::string_view kMacroSections = "colors styles pieces";

    explicit Content(File folder);

    /// The files anywhere below a sub-folder, in order.
    std::vector<std::string> list(std::string_view subFolder) const;
    /// The start of a file, for complaints about it as a whole.
    Node top(const std::string& path) const;

    /// An absolute path is read as it stands. Throws for a missing file.
    std::string read(const std::string& path);
    /// The file that `name` gives, counted from the source in which that is written.
    std::string readBeside(const Node& name);
    Node parse(const std::string& path);
    /// An entry of a section of the shared files, as it is written; missing when there is none.
    Node shared(std::string_view section, const std::string& name);

    /// What was asked for since the last call.
    std::vector<std::string> takeInputs();
    /// What one of those holds now.
    std::string digestOf(const std::string& input);

private:
    File fileAt(const std::string& path) const;
    void readShared(const std::string& path);

    File folder_;
    std::map<std::string, Node> shared_;
    std::map<std::string, std::string> digests_;
    std::vector<std::string> inputs_;
};

}  // namespace quorin::pack
