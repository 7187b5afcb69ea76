/*
 * Turns each .play file that lies directly in tests/scenarios into a test of its own, which runs
 * the play program on that file and passes when it exits with 0. The folder is listed at run time,
 * so a new scenario needs no change here.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/runner/Folders.h"

namespace quorin {
namespace {

std::filesystem::path folder() {
    return std::filesystem::path(test::sourceDir()) / "tests/scenarios";
}

std::set<std::string> scenarioNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        if (entry.path().extension() == ".play") names.insert(entry.path().stem());
    }
    return names;
}

using Scenario = testing::TestWithParam<std::string>;

TEST_P(Scenario, Plays) {
    const std::string command = fmt::format("'{}/bin/play' '{}.play' --shots '{}'", test::buildDir(),
                                            (folder() / GetParam()).string(), test::outputDir());
    EXPECT_EQ(std::system(command.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(, Scenario, testing::ValuesIn(scenarioNames()), [](const auto& scenario) {
    std::string name = scenario.param;
    // GoogleTest allows only letters, digits and underscores here: "first-fight" becomes
    // "first_fight".
    std::ranges::replace(name, '-', '_');
    return name;
});

}  // namespace
}  // namespace quorin
