#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class ZWorld;

/// The arena sandbox (doujichang, "arena"): monster files dropped on the window join groups by the number
/// key held last, each in a colour of its own, and fight the other groups.
class TestDoujichang : public Object {
public:
    void construct();
    void keyHandle(int code);
    /// The drop of the designer-tool host: (type, bytes, file name, path).
    void dropHandle(const Value& type, const Value& bytes, const Value& fileName, const Value& nativePath);
    /// A fighter of the dropped library joins the group of `key`.
    void join(const Value& library, int key, std::optional<uint32_t> tint);

    int groupKey = '0';
    std::map<int, uint32_t> colours;
    std::optional<uint32_t> colour;
    bool isAI = false;
    /// Handed out from the end.
    std::vector<uint32_t> palette;

private:
    void build();
    void refillPalette();
    uint32_t nextColour();
    int otherGroups(const std::string& group) const;

    Ref<ZWorld> world_;
};

}  // namespace quorin
