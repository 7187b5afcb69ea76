/*
 * Packs designer tables and books. Every table file is read with its macros applied and added to
 * the table its path names; only when all are read is any table delivered, since its sheets may be
 * spread over files. Delivery encodes the table, hands it to the workshop, and registers its keys
 * and the references its rows make, under names built alike so that the two can meet. A book has
 * one source and is encoded straight away.
 */
#include "table/Tables.h"

#include <algorithm>
#include <map>

#include "logic/storage/SaveToTmpLogic.h"
#include "package/Files.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Json.h"
#include "source/Macros.h"
#include "table/Sheet.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::pack {
namespace {

/// The installer needs it to know the branch tables.
constexpr std::string_view kInstalledFirst = "quanjujingtaibianliang";
/// With an empty cache the login derives these from the application's copies, which must be the sources.
constexpr std::string_view kShippedAsSources = "daojubiao wuqizhuangbeibiao";
/// Tables and sheets in which every key becomes a file.
constexpr std::string_view kKeysBecomeFiles =
    "juqingbiao gongnengxuanxiangbiao daojubiao/物品掉落包 daojubiao/书籍表 ditupeizhibiao/战场表";

/// One table, from all the files that add to it.
class Table {
public:
    // The workshop is held by reference and must outlive the table.
    Table(Workshop& workshop, const std::string& name)
        : workshop_(workshop), name_(name), fileName_(fileNameOf(name)) {}

    void add(const Node& source) {
        // Complaints about the table as a whole are placed at its first source.
        if (!first_) first_ = source;
        // A bare list goes to the sheet with the empty name, so several list files add to the same
        // rows.
        if (source.isList()) return sheetNamed("").add(source);

        // A file that was emptied; `{}` is a table that has no sheet on purpose.
        if (!source) source.refuse("the file holds no table");
        // The word form is reserved at this level and cannot name a sheet. If several files set
        // it, the last one read counts.
        if (source["form"]) form_ = source["form"];
        for (const Node::Entry& sheet : source.entries()) {
            // Also what a file cut short leaves behind.
            if (!sheet.value) sheet.key.refuse("the sheet \"{}\" is empty", sheet.name());
            if (sheet.name() != "form") sheetNamed(sheet.name()).add(sheet.value);
        }
    }

    void deliver() {
        Value table = Value::record();
        for (const auto& [name, sheet] : sheets_) {
            // This can be judged only now, because one file may bring a list and another a map of
            // sheets.
            if (name.empty() && sheets_.size() > 1)
                first_.refuse("a table is either a list or a map of sheets");
            if (name.empty()) {
                table = sheet.toValue();
            } else {
                table.set(name, sheet.toValue());
            }
            mention(name, sheet);
        }

        // The game knows a table by its file name alone, whatever its folder.
        workshop_.offer("table:" + text::afterLast(fileName_, "/"), name_, first_);
        const std::string path = fmt::format("{}/{}.jobj", kTableFolder, fileName_);
        const std::string bytes = encoded(table);
        workshop_.deliver(path, bytes, first_);
        // The application gets the very bytes delivered above, not a second encoding.
        if (isAmong(fileName_, kShippedAsSources)) workshop_.addToApplication("gameres/" + path, bytes);
        if (form_) keepForm(path);
    }

private:
    // A vector keeps the sheets in the order in which they are first met. The reference holds only
    // until another sheet is added, so callers use it at once.
    Sheet& sheetNamed(const std::string& name) {
        const auto known = std::ranges::find(sheets_, name, &std::pair<std::string, Sheet>::first);
        return (known != sheets_.end() ? *known : sheets_.emplace_back(name, Sheet())).second;
    }

    // Without a form the table is plain AMF3. An unknown form is noticed here, at delivery, and
    // not while the files are read.
    std::string encoded(const Value& table) const {
        const std::string form = form_.textOr("amf3");
        if (form == "json") return json::stringify(table);
        if (form == "zlib") return compress(json::stringify(table));
        if (form == "stored")
            return SaveToTmpLogic::formatJobjByteArray(*make<Bytes>(amf3::encode(table)))->data;
        if (form != "amf3") form_.refuse("expected amf3, json, zlib or stored");
        return amf3::encode(table);
    }

    /// The installer always writes the stored form; the game reads the others as well.
    void keepForm(const std::string& path) const {
        const File installed = workshop_.file(folders::kInstalled, path);
        // Without an installed copy there is nothing to bring into another form.
        if (!installed.exists()) return;
        installed.write(encoded(ZAssetManager::getJobjFromeByteArray(installed.read())),
                        File::Survives::Kill);
    }

    void mention(const std::string& name, const Sheet& sheet) const {
        const std::string title = fileName_ + "/" + name;
        const bool becomeFiles = isAmong(fileName_, kKeysBecomeFiles) || isAmong(title, kKeysBecomeFiles);
        for (const Node& key : sheet.keys()) {
            workshop_.offer(fmt::format("key:{}/{}", title, key.text()), key.text(), key);
            // The name the file will have is offered, not the key, so two keys that fileNameOf
            // turns into one name give the same offer.
            if (becomeFiles)
                workshop_.offer(fmt::format("split:{}/{}", title, fileNameOf(key.text())), key.text(), key);
        }
        const Node refers = sheet.refers();
        for (const auto& [column, target] : refers.entries()) {
            // The rows already hold their defaults, so a reference that stands only in the
            // defaults is needed as well.
            for (const Node& row : sheet.rows()) need(row[column.text()], target.text());
        }
    }

    /// `target` is "library", or a table and its sheet.
    void need(const Node& cell, const std::string& target) const {
        if (!cell.isOn()) return;
        // Must be spelled as mention spells its offers. For target shop/goods and cell 7 both
        // sides give key:shop/goods/7, provided fileNameOf leaves shop as it is.
        const std::string key = target == "library"
                                    ? libraryKey(cell.text())
                                    : fmt::format("key:{}/{}/{}", fileNameOf(text::beforeLast(target, "/")),
                                                  text::afterLast(target, "/"), cell.text());
        workshop_.need(key, fmt::format("{} \"{}\"", target, cell.text()), cell);
    }

    Workshop& workshop_;
    std::string name_;
    std::string fileName_;
    Node first_;
    Node form_;
    std::vector<std::pair<std::string, Sheet>> sheets_;
};

}  // namespace

void packTables(Workshop& workshop, const std::vector<std::string>& paths) {
    std::map<std::string, Table> tables;
    for (const std::string& path : paths) {
        // Drops the first folder and everything from the first dot on, so tables/shop.a.yaml and
        // tables/shop.b.yaml both add to the table shop.
        const std::string name = text::before(text::after(path, "/"), ".");
        Table& table = tables.try_emplace(name, workshop, name).first->second;
        table.add(Macros(workshop.content(), workshop.content().parse(path)).body());
    }
    // The first pass delivers only the table that must be installed first, the second all others
    // in the order of their names.
    for (const bool isFirst : {true, false}) {
        for (auto& [name, table] : tables) {
            if ((fileNameOf(name) == kInstalledFirst) == isFirst) table.deliver();
        }
    }
}

// Needs at least one path; the first is the book's source.
void packBook(Workshop& workshop, const std::vector<std::string>& paths) {
    const std::string& path = paths.front();
    Macros macros(workshop.content(), workshop.content().parse(path));
    const Node source = macros.body();

    // Whatever is neither pages nor pictures stands at the top of the book as written; pages go
    // under arr and the pictures' bytes under res, by name.
    const Value book = source.without({"pages", "pictures"}).toValue();
    book.set("arr", source.required("pages").toValue());
    // A book without pictures gets no res at all.
    if (source["pictures"]) book.set("res", Value::record());
    for (const auto& [name, picture] : source["pictures"].entries()) {
        book["res"].set(name.text(), make<Bytes>(pictureFile(macros, picture, name.text())));
    }
    const std::string name = fileNameOf(text::before(text::afterLast(path, "/"), "."));
    workshop.deliver(fmt::format("{}/{}.zbook", kTableFolder, name), amf3::encode(book), source);
}

}  // namespace quorin::pack
