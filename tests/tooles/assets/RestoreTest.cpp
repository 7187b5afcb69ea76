#include "AssetsTest.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/storage/File.h"
#include "support/Pixels.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/TextureRestoryDisplay.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"

namespace quorin::test {
namespace {

class RestoreTest : public AssetsTest {
protected:
    RestoreTest() {
        Util::addTexturRestoryListener([this](bool, const Value&, int count) { waiting = count; });
        writePictured("a", kRed);
        load("a");
        EXPECT_EQ(colorOf("a"), kRed);
        clearLog();
    }

    int waiting = 0;
};

TEST_F(RestoreTest, ScreenLooksTheSameAfterAContextLoss) {
    writePictured("tinted", kRed);
    ZAssetManager::isSyncLoadFile = false;
    writeCacheFile("/res/ui/single.png", png(kBlue));
    root->addNew<Image>(assets->getLibTexture("a", "p_all"));
    root->addNew<Image>(assets->getLibTexture(load("tinted", "ui", "r:-255;g:255"), "p_all"))->setX(10);
    root->addNew<Image>(load("single.png").as<Texture>())->setX(20);
    const auto before = screenshot();
    EXPECT_THAT(before, hasPixel(14, 4, kGreen));

    for (const bool allAtOnce : {true, false}) {
        TextureRestore::isSyncRestore = allAtOnce;
        GpuContext::loseAndRestore();
        EXPECT_EQ(waiting, 3);
        EXPECT_EQ(countPixels(screenshot(), kRed), 0);
        advance(100);
        EXPECT_EQ(waiting, 0);
        EXPECT_THAT(screenshot(), looksLike(before));
    }
}

TEST_F(RestoreTest, OneReadServesAllWhoWaitForAFile) {
    const auto other = Texture::fromColor(8, 8);
    make<TextureRestore>(other, "/res/ui/a/p.png", assets->lf(), false, false, nullptr);
    GpuContext::loseAndRestore();
    GpuContext::loseAndRestore();
    EXPECT_EQ(waiting, 2);
    advance(50);

    EXPECT_EQ(logged("读取文件:"), 1);
    EXPECT_EQ(colorOf("a"), kRed);
    EXPECT_EQ(other->toPicture()->pixel(1, 1), kRed);
}

TEST_F(RestoreTest, LibraryThatLoadsTheFileOfARestoreIsServedToo) {
    writeCacheFile("/res/ui/b/p.png", png(kBlue));
    writePictured("b", kGreen);
    const auto other = Texture::fromColor(8, 8);
    make<TextureRestore>(other, "/res/ui/b/p.png", assets->lf(), true, false, nullptr);
    GpuContext::loseAndRestore();
    EXPECT_EQ(colorOf(load("b")), kBlue);
    EXPECT_EQ(other->toPicture()->pixel(1, 1), kBlue);
}

TEST_F(RestoreTest, SceneChangeDoesNotLeaveATextureEmpty) {
    GpuContext::loseAndRestore();
    assets->stopLoad();
    EXPECT_EQ(waiting, 1);
    advance(50);
    EXPECT_EQ(colorOf("a"), kRed);
}

TEST_F(RestoreTest, WaitsUntilTheGameIsInFrontAgain) {
    Util::setIsDeactive(true);
    GpuContext::loseAndRestore();
    advance(5000);
    Util::setIsDeactive(false);
    advance(490);
    EXPECT_EQ(waiting, 1);
    advance(50);
    EXPECT_EQ(colorOf("a"), kRed);
}

TEST_F(RestoreTest, ReadThatWasLostIsAskedForAgain) {
    Util::getFileByteArraySync = [] { return true; };
    GpuContext::loseAndRestore();
    assets->lf()->cancelLoad();
    installFileHooks();
    advance(1990);
    EXPECT_EQ(waiting, 1);
    advance(60);
    EXPECT_EQ(logged("纹理恢复超时:/res/ui/a/p.png"), 1);
    EXPECT_EQ(colorOf("a"), kRed);
}

TEST_F(RestoreTest, EndsWhenTheFileOrTheLibraryIsGone) {
    File(Util::applicationDirectoryPath + "/res/ui/a/p.png").remove();
    GpuContext::loseAndRestore();
    settle();
    EXPECT_EQ(waiting, 0);
    EXPECT_TRUE(takeError("/res/ui/a/p.png"));

    GpuContext::loseAndRestore();
    assets->disposeLib("a");
    EXPECT_EQ(waiting, 0);
    advance(50);
    EXPECT_EQ(Census::count("TextureRestore"), 0);
}

TEST_F(RestoreTest, NoticeCoversTheWindowAndGoesAgain) {
    const auto notice = TextureRestoryDisplay::getInstance();
    const auto plain = screenshot();
    notice->show();
    advance(50);
    EXPECT_GT(countPixels(screenshot(), 0xFFFFFFFF), 50) << "the label alone";
    notice->close();

    writeAppFile("/res/other/TextureRestoryDisplay.jpg", encodeJpeg(*make<Picture>(16, 9, kBlue)));
    notice->show();
    notice->close();
    notice->showLabel("late");
    advance(50);
    EXPECT_THAT(screenshot(), looksLike(plain));

    notice->show();
    advance(50);
    const auto shown = screenshot();
    savePng(shown, "restore-notice");
    EXPECT_THAT(shown, hasPixel(1020, 765, kBlue, 8));
    EXPECT_GT(countPixels(shown, 0xFFFFFFFF), 50);
    notice->close();
    EXPECT_THAT(screenshot(), looksLike(plain));
}

}  // namespace
}  // namespace quorin::test
