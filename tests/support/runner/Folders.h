#pragma once

#include <string>

namespace quorin::test {

/// An empty folder of the running test's own, removed when it ends. The XDG folders lie inside it.
const std::string& tempDir();

/// The root of the checkout.
std::string sourceDir();

/// The folder that holds bin/, lib/ and modules/.
std::string buildDir();

/// Where a test leaves things for people to look at, such as pictures: test-output/ in the build folder.
std::string outputDir();

/// For the runner: makes `folder` the temporary folder and points the environment into it.
void enterTempDir(const std::string& folder);

}  // namespace quorin::test
