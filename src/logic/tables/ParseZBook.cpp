/*
 * Cuts a book longer than `fyNum` rows into page files and moves its resources into the same
 * folder. The book's own file comes last, holding what is left. A shorter book keeps its rows
 * there and gets no `len`.
 */
#include "logic/tables/ParseZBook.h"

#include "logic/tables/DerivedFiles.h"
#include "platform/storage/SafePath.h"

namespace quorin {

using namespace DerivedFiles;

void ParseZBook::parse(const Value& obj, std::string_view path) {
    constexpr std::string_view kBookFolder = "res/other";

    if (!obj["arr"].isList()) fail("the book has no pages");
    const std::string pageFolder = joinSafely(kBookFolder, fmt::format("{}_pages", path));

    const int len = obj["arr"].size();
    if (len > fyNum) {
        obj.set("len", len);
        obj.set("fyNum", fyNum);
        const std::vector<Value> rows = takeSheet(obj, "arr").as<List>()->snapshot();
        for (int first = 0; first < len; first += fyNum) {
            // If `fyNum` were 10, 25 rows would give p_1 and p_2 with ten rows each and p_3 with
            // five; `std::min` ends the last block at the list's end.
            const std::vector<Value> block(rows.begin() + first, rows.begin() + std::min(first + fyNum, len));
            write(pageFolder, fmt::format("p_{}.jobj", first / fyNum + 1), block);
        }
    }
    for (const auto& [name, bytes] : takeSheet(obj, "res").entries())
        writeBytes(pageFolder, name, bytes.as<Bytes>());
    write(kBookFolder, path, obj);
}

}  // namespace quorin
