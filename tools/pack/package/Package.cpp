/*
 * Turns the accounts of the products into a map from target path to source file, and brings the
 * folders into line with it. The ledger, read from the output folder, records what earlier runs
 * left there; comparing it with the map decides what to remove, what to copy and whether a new
 * version number is due. `write` copies first, then numbers the copies, then saves the ledger.
 * `writeArchive` zips the copies below "installed" and dates them by that number, so it builds on
 * what `write` left.
 */
#include "package/Package.h"

#include <algorithm>
#include <chrono>

#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Md5.h"
#include "runtime/codec/Zip.h"

namespace quorin::pack {
namespace {

constexpr std::string_view kLedgerName = "ledger";
constexpr std::string_view kVersionPath = "res/zipver.txt";
constexpr std::string_view kBookkeepingName = "tmpConfig";
// Seven hexadecimal digits reach at most 268435455, which a signed 32-bit integer can hold.
constexpr size_t kStampDigits = 7;

void put(const File& file, std::string_view bytes) {
    file.write(bytes, File::Survives::Kill);
}

/// Later content must have a higher number, also after the build folder was deleted; hence the clock.
double versionAfter(double earlier) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Counts seconds. A clock that stands at or behind the earlier number gives way to it: 1000
    // after 1000 becomes 1001.
    return std::max(earlier + 1, static_cast<double>(std::chrono::floor<std::chrono::seconds>(now).count()));
}

}  // namespace

Package::Package(File output, File application, const std::vector<Product>& products)
    : output_(std::move(output)), application_(std::move(application)) {
    for (const Product& product : products) {
        for (const Value& file : product.account["files"].items()) {
            const std::string folder = text::before(file.view(), "/");
            const std::string path = text::after(file.view(), "/");
            const std::string source = product.folder.child(file.view()).nativePath();
            if (folder == folders::kApplication) {
                layout_[application_.child(path).nativePath()] = source;
            } else if (folder == folders::kDelivered) {
                layout_[output_.child("updates/" + path).nativePath()] = source;
                delivered_.push_back(path);
            } else {
                layout_[output_.child("installed/" + path).nativePath()] = source;
                // `try_emplace` yields to an "application" file of the same path, while the
                // assignment above replaces an installed one, so the "application" file wins
                // whichever product comes first.
                layout_.try_emplace(application_.child("gameres/" + path).nativePath(), source);
                installed_.push_back(path);
            }
        }
    }
    // A ledger that cannot be read or decoded counts as empty: the whole layout is copied again,
    // and nothing is removed.
    if (!guardQuietly([&] { ledger_ = amf3::decode(output_.child(kLedgerName).read()); })) {
        ledger_ = Value::record({{"files", Value::record()}});
    }
}

void Package::saveLedger() const {
    put(output_.child(kLedgerName), amf3::encode(ledger_));
}

void Package::write() {
    const Value files = ledger_["files"];
    const auto isInPlace = [&](const auto& file) {
        return files[file.first] == file.second && File(file.first).exists();
    };
    // Equal sizes rule out targets that have left the layout: with two recorded and one wanted,
    // `all_of` alone would still hold.
    const bool isCurrent = files.size() == std::ssize(layout_) && std::ranges::all_of(layout_, isInPlace) &&
                           application_.child("gameres").child(kVersionPath).exists();
    if (isCurrent) return;

    copyChanged();
    writeVersion();
    // Saved last, so that after an interruption the old record still differs from the layout and
    // the changed files are copied again.
    saveLedger();
}

void Package::copyChanged() {
    const Value files = ledger_["files"];
    for (const auto& [target, source] : files.entries()) {
        if (layout_.contains(target.str())) continue;
        File(target).remove();
        files.remove(target);
    }
    for (const auto& [target, source] : layout_) {
        // Sources are compared by path, not by content. A recorded target that has since been
        // deleted is copied again.
        if (files[target] == source && File(target).exists()) continue;
        put(File(target), File(source).read());
        files.set(target, source);
    }
}

void Package::writeVersion() {
    const double version = versionAfter(ledger_["version"].numberOr(0));
    ledger_.set("version", version);

    const Value fileData = Value::list();
    const Value downloadConfig = Value::record();
    for (const std::string& path : delivered_) {
        const std::string bytes = output_.child("updates/" + path).read();
        // A stamp that follows the content, so that the same file is never downloaded again.
        const double time = parseInt(md5Hex(bytes).substr(0, kStampDigits), 16);
        fileData.push(Value::record({{"fileName", path}, {"fileSize", bytes.size()}, {"time", time}}));
        // A file of 1200 bytes with the stamp 255 is listed as "1200_255".
        downloadConfig.set(path, fmt::format("{}_{}", bytes.size(), toText(time)));
    }

    const std::string text = toText(version);
    put(output_.child("updates.json"),
        json::stringify(Value::record({{"version", text}, {"fileData", fileData}})));
    put(output_.child("installed").child(kBookkeepingName),
        amf3::encode(Value::record({{"version", text}, {"downloadConfig", downloadConfig}})));
    put(application_.child("gameres").child(kVersionPath), text);
}

void Package::writeArchive() {
    const File archive = application_.child("zres/res.zip");
    if (archive.exists() && ledger_["archived"] == ledger_["version"]) return;

    // Dated, since the unpacker passes over a cached file that is newer than its entry.
    const double date = ledger_["version"].toNumber() * 1000;
    const File installed = output_.child("installed");
    ZipWriter zip;
    for (const std::string& path : installed_) zip.add(path, installed.child(path).read(), date);
    zip.add(std::string(kBookkeepingName), installed.child(kBookkeepingName).read(), date);
    put(archive, zip.finish());

    // Recorded after the archive is written, so that a failure on the way makes the next call
    // build it again.
    ledger_.set("archived", ledger_["version"]);
    saveLedger();
}

}  // namespace quorin::pack
