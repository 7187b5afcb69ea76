/*
 * Loads sample modules from memory and from disk, and checks which of them share state and which
 * are refused. A signed module is the code followed by a signature part, which is checked along
 * with an interface stamp before the code runs. The sample core logs a line when it runs and
 * counts visits, and this tells whether it ran, how often, and whether a plugin uses the same
 * copy.
 */
#include "platform/module/Module.h"

#include <gmock/gmock.h>

#include "platform/module/ModuleSignature.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class ModuleTest : public test::GameTest {
protected:
    static File sample(const std::string& name) { return File(test::buildDir() + "/tests/samples/" + name); }
};

TEST_F(ModuleTest, PluginSharesTheCoreThatWasLoadedFromMemory) {
    const Module core = Module::load(sample("SampleCore.qmod").read());
    const Module plugin = Module::loadFile(sample("SamplePlugin.qmod"));

    // One counter runs through these lines: 1 from the core, 3 after the plugin's two visits, 4
    // from the core loaded again, whose start was logged just once.
    EXPECT_EQ(core.createRoot()->toText(), "visit 1");
    EXPECT_EQ(plugin.entry<int()>("visitTwice")(), 3);
    EXPECT_EQ(Module::loadFile(sample("SampleCore.qmod")).createRoot()->toText(), "visit 4");
    EXPECT_EQ(logged("the sample core runs"), 1);

    EXPECT_FALSE(plugin.createRoot()) << "the core's root is not the plugin's";
    EXPECT_EQ(core.entry<int()>("visitTwice"), nullptr);
}

TEST_F(ModuleTest, PluginNeverPullsInAnUnsignedCoreFromDisk) {
    const File plugin = sample("SamplePlugin.qmod");
    // Needs a start with no core loaded, or the plugin would find one. With the signed core in
    // place, its two visits then count to 2.
    EXPECT_THAT([&] { Module::loadFile(plugin); }, ThrowsMessage<Error>(HasSubstr("SampleCore.so")));
    EXPECT_EQ(logged("the sample core runs"), 0);

    Module::loadFile(sample("SampleCore.qmod"));
    EXPECT_EQ(Module::loadFile(plugin).entry<int()>("visitTwice")(), 2);
}

TEST_F(ModuleTest, NothingOfARefusedModuleRuns) {
    const std::string code = sample("SampleCore.so").read();
    const std::string good = sample("SampleCore.qmod").read();
    const auto changedAt = [&](size_t index) {
        std::string bytes = good;
        bytes[index] ^= 1;
        return bytes;
    };
    // A flipped bit leaves the signature part recognisable, so the check itself fails. A missing
    // last byte, or a tail of just 50 bytes, is not taken for a signature at all.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not signed"},
        {code, "not signed"},
        {good.substr(0, good.size() - 1), "not signed"},
        {good.substr(good.size() - 50), "not signed"},
        {changedAt(code.size() / 2), "signature is wrong"},
        {changedAt(code.size()), "signature is wrong"},
        {changedAt(good.size() - 20), "signature is wrong"},
        {ModuleSignature::sign(code, ModuleSignature::kInterfaceStamp, ModuleSignature::makeSecretKey()),
         "signature is wrong"},
    };
    for (const auto& refused : cases) {
        EXPECT_THAT([&] { Module::verify(refused.first); }, ThrowsMessage<Error>(HasSubstr(refused.second)));
        EXPECT_THAT([&] { Module::load(refused.first); }, ThrowsMessage<Error>(HasSubstr(refused.second)));
    }
    // Verifying does not run the module, so even the good one leaves the log empty.
    Module::verify(good);
    EXPECT_EQ(logged("the sample core runs"), 0);
}

TEST(ModuleSignatureTest, RefusesAnotherInterfaceStamp) {
    const std::string key = ModuleSignature::makeSecretKey();
    const std::string publicKey = ModuleSignature::publicKeyOf(key);
    const std::string stamp(64, 'a');
    const std::string module = ModuleSignature::sign("code", stamp, key);

    EXPECT_EQ(ModuleSignature::open(module, stamp, publicKey), "code");
    // Signature and key are right here too, so the stamp alone causes the refusal.
    EXPECT_THAT([&] { ModuleSignature::open(module, std::string(64, 'b'), publicKey); },
                ThrowsMessage<Error>(HasSubstr("another version")));
}

}  // namespace
}  // namespace quorin
