// Makes signing keys and signs modules. The build runs it; see cmake/Signing.cmake.

#include <fcntl.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/module/ModuleSignature.h"
#include "platform/storage/Descriptor.h"
#include "runtime/Error.h"

namespace {

using namespace quorin;

constexpr const char* kUsage = R"(usage:
  sign_module keygen KEY                   make a secret key, unless the file is there
  sign_module public KEY                   print its public key
  sign_module sign KEY STAMP MODULE OUT    sign a shared object; STAMP is the file with the interface stamp
)";

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (!(bytes << file.rdbuf())) throw Error("cannot read " + path);
    return std::move(bytes).str();
}

void writeFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const std::string draftPath = path + ".draft";
    unlink(draftPath.c_str());
    const Descriptor draft(open(draftPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (!draft || !draft.writeAll(bytes) || rename(draftPath.c_str(), path.c_str()) != 0) {
        throw Error("cannot write " + path);
    }
}

/// False for a command line that makes no sense.
bool run(const std::vector<std::string>& words) {
    if (words.size() == 2 && words[0] == "keygen") {
        if (access(words[1].c_str(), F_OK) != 0)
            writeFile(words[1], ModuleSignature::makeSecretKey() + "\n", 0600);
    } else if (words.size() == 2 && words[0] == "public") {
        std::cout << ModuleSignature::publicKeyOf(readFile(words[1])) << '\n';
    } else if (words.size() == 5 && words[0] == "sign") {
        writeFile(words[4], ModuleSignature::sign(readFile(words[3]), readFile(words[2]), readFile(words[1])),
                  0644);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (run({argv + 1, argv + argc})) return 0;
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "sign_module: " << error.what() << '\n';
        return 1;
    }
}
