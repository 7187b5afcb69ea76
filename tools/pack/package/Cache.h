#pragma once

#include <optional>
#include <string>
#include <vector>

#include "package/Workshop.h"

namespace quorin::pack {

/// Sources that are made into files together.
struct Job {
    std::vector<std::string> paths;
    void (*work)(Workshop&, const std::vector<std::string>& paths);
};

/// What a job has made.
struct Product {
    File folder;
    /// See `Workshop::account`.
    Value account;
};

/// Keeps products under a digest of all that went into them, so that any checkout can use them again.
/// Several packers may work in it at once.
class Cache {
public:
    /// Drops what has not been used for a week.
    Cache(Content& content, const File& folder);

    std::optional<Product> find(const Job& job) const;
    Product build(const Job& job) const;

private:
    /// Tells which inputs the job had when it was last made from these very sources.
    File manifestOf(const Job& job) const;
    File folderFor(const File& manifest, const std::vector<std::string>& inputs) const;

    Content& content_;
    File folder_;
};

}  // namespace quorin::pack
