#pragma once

#include <gmock/gmock.h>

#include "platform/gpu/RootTexture.h"
#include "platform/picture/PictureFile.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {

inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;

/// Loads real files through the hooks of the real game.
class AssetsTest : public EngineTest {
protected:
    AssetsTest() { installFileHooks(); }

    static std::string png(uint32_t argb, int width = 8, int height = 8) {
        return encodePng(*make<Picture>(width, height, argb));
    }

    /// An image entry whose picture `name`.png is shown whole as "`name`_all".
    static Value page(const std::string& name) {
        const auto atlas =
            R"(<a imagePath="{0}.png"><s name="{0}_all" x="0" y="0" width="8" height="8"/></a>)";
        return Value::record({{"name", name}, {"xmlStr", fmt::format(fmt::runtime(atlas), name)}});
    }

    /// Writes "/res/ui/`name`.zmc" from JSON, with one page "p" of that colour.
    static void writePictured(const std::string& name, uint32_t argb, std::string_view library = "{}") {
        const Value data = json::parse(library);
        data.set("imgArr", Value::list({page("p")}));
        writeLibrary(name, "ui", data);
        writeAppFile("/res/ui/" + name + "/p.png", png(argb));
    }

    /// Runs the queue to its end, and the callbacks after it. Gives the progress that was reported.
    std::vector<double> runQueue() {
        const auto shares = std::make_shared<std::vector<double>>();
        assets->loadQueue([shares](double share) { shares->push_back(share); });
        EXPECT_TRUE(advanceUntil([&] { return shares->back() == 1; }, 5000)) << "the queue hangs";
        advance(20);
        return *shares;
    }

    /// What the callback of a request gets; undefined if it is never called.
    Value load(std::string_view name, std::string_view dir = "ui", const Value& par = nullptr) {
        const Value answers = Value::list();
        assets->addLoad(
            name, dir, [answers](const Value& content) { answers.push(content); }, nullptr, par);
        runQueue();
        return answers[0];
    }

    uint32_t colorOf(const Value& lib, Key texture = "p_all") {
        return assets->getLibTexture(lib, texture)->toPicture()->pixel(1, 1);
    }

    /// The file names in the queue, oldest first.
    std::vector<std::string> queued() const {
        std::vector<std::string> names;
        for (const auto& entry : assets->loadv()) names.insert(names.begin(), entry->fileName);
        return names;
    }

    const Ref<ZAssetManager> assets = ZAssetManager::getInstance();
};

}  // namespace quorin::test
