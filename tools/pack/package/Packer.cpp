/*
 * Sorts the sources into jobs, takes from the cache the products it already holds, and builds the
 * others, if wanted in several processes that hand their results over through the cache. The
 * offers and needs of all products are then compared, which only makes sense once each job has
 * succeeded. Faults are gathered along the way and thrown together before the target folders are
 * touched; without any, the products go to `Package`.
 */
#include "package/Packer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "clip/Library.h"
#include "package/Cache.h"
#include "package/Files.h"
#include "package/Package.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "table/Tables.h"

namespace quorin::pack {
namespace {

// Sorting looks at the path without its last extension, where "name" is the beginning of
// "name.more". Whole paths would compare "y" with "m" and come out the other way round.
std::vector<std::string> yamlFiles(const Content& content, std::string_view folder) {
    std::vector<std::string> paths = content.list(folder);
    std::erase_if(paths, [](const std::string& path) { return !path.ends_with(".yaml"); });
    // "name.yaml" comes before "name.more.yaml".
    std::ranges::sort(paths, {}, [](const std::string& path) { return text::beforeLast(path, "."); });
    return paths;
}

std::vector<Job> jobsOf(const Content& content) {
    std::vector<Job> jobs;
    if (const auto tables = yamlFiles(content, "tables"); !tables.empty())
        jobs.push_back({tables, packTables});

    // Files that agree up to the first dot make one library, and so one job: "ui.yaml" and
    // "ui.icons.yaml" are packed together, in that order.
    std::map<std::string, std::vector<std::string>> libraries;
    for (const std::string& path : yamlFiles(content, "libraries"))
        libraries[text::before(path, ".")].push_back(path);
    for (const auto& [name, paths] : libraries) jobs.push_back({paths, packLibraries});

    for (const std::string& path : yamlFiles(content, "books")) jobs.push_back({{path}, packBook});
    for (const std::string_view folder : {"files", "application"}) {
        for (const std::string& path : content.list(folder)) jobs.push_back({{path}, packFile});
    }
    return jobs;
}

/// The engine has one thread, so the work is shared among processes. They only fill the cache: a job that
/// fails there fails again in this one, which then tells why.
void fillCache(const Cache& cache, const std::vector<const Job*>& jobs, int workers) {
    std::vector<pid_t> children;
    for (int worker = 0; worker < workers; ++worker) {
        // A failed fork gives -1 and no child. The share of that worker then stays unbuilt until
        // `run` finds it absent from the cache and builds it itself.
        const pid_t child = fork();
        if (child > 0) children.push_back(child);
        if (child != 0) continue;

        // Each worker takes every `workers`-th job: of 8 jobs and 3 workers, worker 1 takes 1, 4
        // and 7.
        for (size_t i = worker; i < jobs.size(); i += workers) guardQuietly([&] { cache.build(*jobs[i]); });
        // Ends the child here, before it can fork children of its own, and without flushing output
        // buffers or running exit handlers inherited from the parent.
        _exit(0);
    }
    for (const pid_t child : children) waitpid(child, nullptr, 0);
}

void checkNames(const std::vector<Product>& products, std::set<std::string>& faults) {
    std::map<std::string, Value> offered;
    for (const Product& product : products) {
        for (const Value& offer : product.account["offers"].items()) {
            const auto [known, isNew] = offered.emplace(offer["key"].str(), offer);
            if (isNew) continue;
            faults.insert(fmt::format("{}: \"{}\" has the same name, or pinyin, as \"{}\" at {}",
                                      offer["place"], offer["name"], known->second["name"],
                                      known->second["place"]));
            // One clash is reported for each product; its remaining offers are not recorded.
            break;
        }
    }
    // After a clash `offered` is incomplete, and needs would be reported that are in fact met.
    if (!faults.empty()) return;

    for (const Product& product : products) {
        for (const Value& need : product.account["needs"].items()) {
            if (offered.contains(need["key"].str())) continue;
            faults.insert(fmt::format("{}: there is no {}", need["place"], need["name"]));
        }
    }
}

}  // namespace

int Packer::run() const {
    Content sources(content);
    const Cache kept(sources, cache);
    const std::vector<Job> jobs = jobsOf(sources);

    std::vector<Product> products(jobs.size());
    std::vector<const Job*> stale;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const auto product = kept.find(jobs[i]);
        if (product) products[i] = *product;
        if (!product) stale.push_back(&jobs[i]);
    }
    if (workers > 1 && stale.size() > 1) fillCache(kept, stale, workers);

    std::set<std::string> faults;
    for (const Job* job : stale) {
        try {
            const auto made = kept.find(*job);
            // `stale` points into `jobs`, so the distance from its start is the index of the
            // product. The cache is asked again because a worker may have filled it meanwhile.
            products[job - jobs.data()] = made ? *made : kept.build(*job);
        } catch (const Mistake& mistake) {
            faults.insert(mistake.what());
        }
    }
    // The slot of a failed job is still empty, and its unrecorded offers would look like unmet
    // needs of others.
    if (faults.empty()) checkNames(products, faults);
    if (!faults.empty()) throw Mistake(text::join({faults.begin(), faults.end()}, "\n"));

    Package package(output, application, products);
    package.write();
    if (withArchive) package.writeArchive();
    return static_cast<int>(stale.size());
}

}  // namespace quorin::pack
