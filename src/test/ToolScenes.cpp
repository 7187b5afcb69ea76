// The test scenes of the developer tools: the memory measurement and the embedded fonts.

#include "game/world/ZWorld.h"
#include "movie/ZTexture.h"
#include "movie/script/ExecZScript.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/font/Fonts.h"
#include "platform/font/TextField.h"
#include "platform/font/TextInput.h"
#include "platform/gpu/Texture.h"
#include "platform/input/System.h"
#include "platform/input/Touch.h"
#include "platform/storage/File.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "test/SceneKit.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/debug/ZLoadZMC.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Tears the game down, shows the memory and processor figures, and times the loading of one library: the
/// left square through the timing loader, the right one step by step here.
class TestMemory : public Object {
public:
    static constexpr double kTextSize = 40;
    static constexpr double kSquare = 300;
    static constexpr double kShowMs = 1000;
    static constexpr double kStatsScale = 3;

    // The text field must exist before the log functions are set, as both write into it. The
    // figures are read after the teardown, so they show the program without the game's world and
    // libraries.
    void construct() {
        showLog();
        tearDown();
        const auto self = Ref(this);
        ZAssetManager::getInstance()->logFun = Function([self](std::string_view line) { self->log(line); });
        ZLoadZMC::debugLogFun = Function([self](std::string_view line) { self->log(line); });
        // Both functions hold a reference to this scene. Setting them to null releases it and
        // keeps later loads from writing into a text field that is no longer shown.
        SceneKit::atNextScene([] {
            ZAssetManager::getInstance()->logFun = nullptr;
            ZLoadZMC::debugLogFun = nullptr;
        });
        log(fmt::format("privateMemory:{}", Value(System::privateMemory()).toText()));
        log(fmt::format("freeMemory:{}", Value(System::freeMemory()).toText()));
        log(fmt::format("processCPUUsage:{}", Value(System::processCpuUsage()).toText()));
        if (const auto screen = Screen::current()) {
            screen->showStats(Screen::Corner::bottomRight, kStatsScale);
            SceneKit::atNextScene([screen] { screen->hideStats(); });
        }
        addSquares();
    }

    void log(std::string_view str, int = 0) {
        text_->block().appendText(std::string(str) + "\n");
        // Scrolls to the end, so that the newest line stays in view once the text is taller than
        // the field.
        text_->block().setScrollLine(text_->block().numLines());
    }

private:
    // The scene writes to a field of its own because tearDown stops the common log. The field
    // covers the whole native stage, so it is made untouchable to leave the touches to the squares
    // beneath.
    void showLog() {
        text_ = make<TextField>();
        const auto stage = NativeStage::instance();
        text_->setWidth(stage->stageWidth());
        text_->setHeight(stage->stageHeight());
        text_->setWordWrap(true);
        text_->setTouchable(false);
        TextFormat format;
        format.size = kTextSize * Util::powerScale;
        format.color = 0xFFFFFF;
        format.bold = true;
        text_->block().setDefaultTextFormat(format);
        stage->addChild(text_);
        SceneKit::shownUntilNextScene(text_);
    }

    // Takes the game apart from the world down to the log. The world and the plugin's interface
    // are disposed under guards, so that a failure in either still lets the remaining steps run.
    static void tearDown() {
        if (const auto world = ZWorld::instance) guardQuietly([&] { world->dispose(); });
        ZAssetManager::getInstance()->disposeAll();
        guardQuietly([] { Util::callPlugin("disposeUI"); });
        Util::turnStage();
        if (const auto timers = ZSetTimeout::instance) timers->dispose();
        // Dropped before the call below, so that the restart finds no function here to run.
        Util::restartFun = nullptr;
        Util::restart(false);
        ExecZScript::disposeAll();
        // Comes last, so that whatever the steps above logged is discarded too; the log then
        // stores nothing until Log::start is called.
        Log::clearAndStop();
    }

    // The squares sit at the left and right edges of the stage. With a powerScale of 2 the side is
    // 600, and the right one starts at stageW - 600.
    void addSquares() {
        const auto stage = Util::stage();
        const double side = kSquare * Util::powerScale;
        left_ = make<Quad>(side, side, 0xFF0000);
        right_ = make<Quad>(side, side, 0xFF0000);
        right_->setX(Util::stageW - side);
        for (const auto& square : {left_, right_}) {
            stage->addChild(square);
            SceneKit::shownUntilNextScene(square);
        }
        left_->addEventListener(TouchEvent::TOUCH, bind(&TestMemory::leftTouch));
        right_->addEventListener(TouchEvent::TOUCH, bind(&TestMemory::rightTouch));
    }

    void leftTouch(const Event& event) {
        // Only the beginning of a touch on this square counts, so moving or lifting the finger
        // does not start another load.
        if (!static_cast<const TouchEvent&>(event).getTouch(left_, TouchPhase::began)) return;
        // The start time travels in the closure, so each load of the left square keeps its own,
        // unlike the right square's timing, which lives in fields.
        const double began = Clock::stopwatch();
        const auto self = Ref(this);
        ZLoadZMC::load("qipao.zmc", "zui", Function([self, began](const Value& library) {
                           self->log(fmt::format("总耗时:{}", toInt(Clock::stopwatch() - began)));
                           // The total is logged before this delay begins, so the wait is not part
                           // of it. The library is disposed afterwards to give back what the
                           // measurement loaded.
                           Timer::setTimeout(Function([library] {
                                                 ZAssetManager::getInstance()->disposeLib(library, true);
                                             }),
                                             kShowMs);
                       }));
    }

    // The same work as the timing loader's, timed here, also parsing the atlases of the pages.
    void rightTouch(const Event& event) {
        if (!static_cast<const TouchEvent&>(event).getTouch(right_, TouchPhase::began)) return;
        // Starts a chain of callbacks: libraryRead, pictureRead, then pictureDecoded. began_ stays
        // put for the total, while step_ moves forward with every lap.
        began_ = step_ = Clock::stopwatch();
        const auto self = Ref(this);
        Util::getFileByteArraySync(Util::tmpDirectoryPath + "/res/zui/qipao.zmc",
                                   Function([self](const Ref<Bytes>& bytes) { self->libraryRead(bytes); }));
    }

    // Returns the time since the last mark and sets the mark to now in one step. With the mark at
    // 100, calls at 130 and 150 return 30 and 20.
    double lap() {
        const double now = Clock::stopwatch();
        return now - std::exchange(step_, now);
    }

    void libraryRead(const Ref<Bytes>& bytes) {
        // A failed read ends the chain here without a further line; pictureRead does the same.
        if (!bytes) return;
        log(fmt::format("加载二进制文件用时:{}", toInt(lap())));
        const Value library = amf3::decode(bytes->data);
        // Expanding comes before the walk over imgArr and counts towards the same lap as decoding
        // and atlas parsing.
        ZLoadZMC::expand(library);
        for (const Value& page : library.opt("imgArr").items()) {
            // Only pages with neither a t nor an xml entry are parsed. The guard inside the loop
            // lets the remaining pages go on when one fails.
            if (page.opt("t").isAbsent() && page.opt("xml").isAbsent())
                guardQuietly([&] { LibraryPages::parseAtlas(page); });
        }
        log(fmt::format("转换成Object用时:{}", toInt(lap())));
        const auto self = Ref(this);
        Util::getFileByteArraySync(
            Util::tmpDirectoryPath + "/res/zui/qipao/0.png",
            Function([self](const Ref<Bytes>& picture) { self->pictureRead(picture); }));
    }

    void pictureRead(const Ref<Bytes>& bytes) {
        if (!bytes) return;
        log(fmt::format("加载图片二进制用时:{}", toInt(lap())));
        const auto self = Ref(this);
        BytearrayToDisplay::loadBinaryData(bytes, Function([self](const Ref<DisplayLoader>& loader) {
                                               if (loader) self->pictureDecoded(loader);
                                           }));
    }

    void pictureDecoded(const Ref<DisplayLoader>& loader) {
        log(fmt::format("加载图片用时:{}", toInt(lap())));
        // The picture is taken out before its loader is disposed. Both steps fall into the next
        // lap, together with making the texture.
        const auto picture = loader->picture();
        loader->dispose();
        const auto texture = ZTexture::fromBitmapData(picture, 1);
        log(fmt::format("转换Texture用时:{}", toInt(lap())));
        // Measured from the touch itself. Each lap is printed as a whole number, so the lines can
        // add up to less than the total: laps of 1.9 and 2.9 print as 1 and 2, their sum as 4.
        log(fmt::format("总耗时:{}", toInt(Clock::stopwatch() - began_)));
        log(std::string(42, '-'));
        // All figures are logged by now, so a missing texture only means that no picture is shown.
        if (!texture) return;
        const auto shown = make<Image>(texture);
        Util::stage()->addChild(shown);
        // The image leaves the stage before its texture is disposed, so nothing on display refers
        // to a texture that is gone.
        Timer::setTimeout(Function([shown, texture] {
                              shown->removeFromParent(true);
                              texture->dispose();
                          }),
                          kShowMs);
    }

    Ref<TextField> text_;
    Ref<Quad> left_;
    Ref<Quad> right_;
    double began_ = 0;
    double step_ = 0;
};

/// Loads a font file and writes a sample text in each embedded font.
class TestEmbedFont : public Object {
public:
    static constexpr double kFontSize = 24;
    static constexpr double kSampleWidth = 500;
    static constexpr double kInputHeight = 34;

    // Takes a font path and, optionally, a second word that is used only in the error message of
    // loaded. More than two words, or none, end in the same error.
    void construct(const Value& par) {
        auto words = text::split(par.isText() ? par.view() : "", " ");
        if (words.empty() || words.front().empty() || words.size() > 2) {
            // The device offers no file-open dialog to choose the font with.
            return Log::debug("没有选择字体文件", Log::ERROR);
        }
        path_ = words[0];
        if (words.size() > 1) link_ = words[1];

        // The path is tried as given first, then below the temporary directory; the error names
        // the second place tried.
        std::string tried = path_;
        if (!File(tried).exists()) tried = Util::tmpDirectoryPath + "/" + path_;
        if (!File(tried).exists()) {
            return Log::debug(fmt::format("没有在路径“{}中找到这个文件，请检查路径是否正确”错误：", tried),
                              Log::ERROR);
        }
        Util::embedFont(tried, Function([self = Ref(this)](const Value& names) { self->loaded(names); }));
    }

private:
    void loaded(const Value& names) {
        if (!names.isList() || names.size() == 0) return Log::debug("没有找到任何字体文件", Log::ERROR);
        for (const Value& name : names.items()) Log::debug("找到字体文件:" + name.str(), Log::TIP);
        try {
            double y = 0;
            // Shows every registered font, not just those of the file loaded now. Each call
            // returns the top of the next block, and an error midway leaves the earlier blocks on
            // display.
            for (const FontInfo& font : Fonts::registered()) y = showFont(font, y);
        } catch (const std::exception& error) {
            Log::debug(fmt::format("加载字体“{}”错误：{}", link_, error.what()), Log::ERROR);
        }
    }

    // Draws one sample with an input field below it. For a sample 90 high at y 0, the input stands
    // at 100 and the next font starts at 100 + 34 + 30 = 164.
    static double showFont(const FontInfo& font, double y) {
        Log::debug(fmt::format("name:{} type:{} style:{}", font.name, font.type, font.style), Log::TIP);
        TextFormat format;
        format.font = font.name;
        format.size = kFontSize;
        format.color = 0x000000;
        format.bold = true;
        const auto sample =
            make<TextField>(fmt::format("中文字体测试\nEnglish Font Test\n{}", font.name), format);
        sample->setWidth(kSampleWidth);
        sample->setPosition(0, y);
        Util::stage()->addChild(sample);
        SceneKit::shownUntilNextScene(sample);
        y += sample->height() + 10;

        const auto input = make<TextInput>();
        input->block().setDefaultTextFormat(format);
        input->setWidth(Util::stageW);
        input->setHeight(kInputHeight);
        input->border = true;
        const auto screen = Screen::current();
        // The sample lies on the game's stage but the input on the native one, so the viewport's
        // corner is added to line them up. The returned y leaves that offset out.
        const Point origin = screen ? Point{screen->viewport().x, screen->viewport().y} : Point{};
        input->setPosition(origin.x, origin.y + y);
        NativeStage::instance()->addChild(input);
        SceneKit::shownUntilNextScene(input);
        return y + kInputHeight + 30;
    }

    std::string path_;
    std::string link_;
};

// Evaluated for its side effect of registering both classes by name when the module is loaded.
// Without a parameter, TestEmbedFont gets null and reports that no font file was chosen.
const auto kClasses = [] {
    defineClass<TestMemory>("test.TestMemory").constructor<>();
    defineClass<TestEmbedFont>("test.TestEmbedFont").constructor<Value>({nullptr});
    return 0;
}();

}  // namespace
}  // namespace quorin
