// Thirty monsters of the sample brawl on its valley battlefield, two sides driven by the common melee table,
// with the camera following one of them. A frame's cost is the game thread's processor time for the frame's
// logic (timers, AI, fighters, world, camera) and for building its draw list. The GPU driver rasterises on
// threads of its own, which are not counted.
//
// The same brawl with 120 fighters runs in a process of its own, since the engine keeps its state in statics.
// The figure is the average of the 30-fighter frames.

#include <dlfcn.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "platform/display/NativeStage.h"
#include "platform/gpu/Painter.h"
#include "platform/time/EventLoop.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "support/runner/Folders.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace {

std::atomic<bool> isMeasuring = false;
std::atomic<int> thrownCount = 0;

/// Apart, so that a debugger can stop on the throws of the measured frames.
[[gnu::noinline]] void noteThrown() {
    ++thrownCount;
}

}  // namespace

// Every exception that the engine throws passes through here, caught or not.
extern "C" void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (isMeasuring) noteThrown();
    next(thrown, type, destroy);
    std::abort();
}

namespace quorin::test {
namespace {

constexpr int kFighters = 30;
constexpr int kManyFighters = 120;
constexpr int kWarmUpFrames = 120;
constexpr int kFrames = 900;
constexpr double kTargetAverageMs = 2;
constexpr double kTargetP99Ms = 4;
constexpr double kTargetGrowth = 8;
// Enough that nobody falls during the measure, so that the crowd stays the same.
constexpr double kToughness = 1e9;
constexpr double kFirstX = 300;
constexpr double kSpacing = 40;

constexpr std::array kLibraries = {"小鬼", "狼人", "石卫"};

struct Result {
    double averageMs = 0;
    double p99Ms = 0;
    int thrown = 0;
    int errors = 0;
    int fighting = 0;
    int blows = 0;
    int triangles = 0;
};

int fightersWanted = kFighters;
Result measured;
int errorCount = 0;
ReportSink testSink = nullptr;

void countingSink(std::string_view line, Severity severity) {
    if (severity == Severity::Error) ++errorCount;
    testSink(line, severity);
}

double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

class FightBench : public EngineTest {
public:
    FightBench() : EngineTest(1280, 720) {
        useSampleContent();
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        testSink = setTraceSink(countingSink);
        // Kept for the whole brawl: the sounds of blows, played without naming a library, come from it.
        sounds = library("SoundLib", "sound");
        // The game reads the skill table at login; a fighter that lands from a blow looks up its skill there.
        ZAssetManager::getInstance()->readJson(Util::tablePath("jinengbiao.jobj"));
    }
    ~FightBench() override { setTraceSink(testSink); }

    static Value library(std::string_view name, std::string_view folder) {
        Value loaded;
        ZAssetManager::load(name, folder, Function([&](const Value& lib) { loaded = lib; }));
        EXPECT_TRUE(advanceUntil([&] { return !loaded.isUndefined(); })) << name;
        return loaded;
    }

    void build() {
        world = make<ZWorld>(library("灰谷战场", "stage"));
        root->addChildAt(world, 0);
        world->hitCheck = make<GameHitCheck>(world);
        for (int i = 0; i < fightersWanted; ++i) fighters.push_back(fighter(i));
        world->flushDepth();
        world->addFollowCameraDisplay(fighters.front(), 0.2, 0);
        ASSERT_TRUE(advanceUntil(
            [&] {
                return std::ranges::all_of(fighters, [](const Ref<BasicPerson>& one) {
                    return one->getAi()->modelAI() && one->getAi()->modelAI()->aiObj.isRecord();
                });
            },
            5000));
        for (const auto& one : fighters) one->getAi()->start();
    }

    /// Sides alternate along the field and over both lanes, so that everyone has a foe close by.
    Ref<BasicPerson> fighter(int index) {
        const auto lib = library(kLibraries[index % kLibraries.size()], "person");
        const auto made = Util::newPerson(lib).as<BasicPerson>();
        made->setGroup(index % 2 == 0 ? "1" : "2");
        made->setFightData(Value::record({{"ai", "通用近战AI"}}));
        made->maxHP = made->hp = kToughness;
        made->setX(kFirstX + kSpacing * (index % (fightersWanted / 2 + 1)));
        world->addPerson(made, 1 + index % 2, false);
        made->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [this] { blows += isMeasuring ? 1 : 0; });
        return made;
    }

    static double frameMs() {
        const double start = threadMs();
        EventLoop::runFrames(1);
        NativeStage::instance()->paint();
        return threadMs() - start;
    }

    int fighting() const {
        return static_cast<int>(std::ranges::count_if(
            fighters, [](const Ref<BasicPerson>& one) { return !one->isDie && !one->isDispose(); }));
    }

    Value sounds;
    int blows = 0;
    Ref<ZWorld> world;
    std::vector<Ref<BasicPerson>> fighters;
};

TEST_F(FightBench, Brawl) {
    build();
    for (int frame = 0; frame < kWarmUpFrames; ++frame) frameMs();

    const int errorsBefore = errorCount;
    isMeasuring = true;
    std::vector<double> frames;
    frames.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) frames.push_back(frameMs());
    isMeasuring = false;

    double sum = 0;
    for (const double ms : frames) sum += ms;
    std::ranges::sort(frames);
    measured.averageMs = sum / kFrames;
    measured.p99Ms = frames[kFrames * 99 / 100];
    measured.thrown = thrownCount;
    measured.errors = errorCount - errorsBefore;
    measured.fighting = fighting();
    measured.blows = blows;
    measured.triangles = Painter::instance().statistics().triangles;
}

/// Runs this program again for one crowd and reads back its line.
bool runCrowd(const char* self, int count, Result& result) {
    const std::string command = fmt::format("'{}' --fighters={}", self, count);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::array<char, 256> line{};
    bool isRead = false;
    while (fgets(line.data(), line.size(), pipe)) {
        isRead = isRead || std::sscanf(line.data(), "crowd %lf %lf %d %d %d %d %d", &result.averageMs,
                                       &result.p99Ms, &result.thrown, &result.errors, &result.fighting,
                                       &result.blows, &result.triangles) == 7;
    }
    return pclose(pipe) == 0 && isRead;
}

int runOne(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("bench-fight-{}", getpid());
    enterTempDir(folder.string());
    const int failed = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder);
    if (failed) return 1;
    fmt::print("crowd {} {} {} {} {} {} {}\n", measured.averageMs, measured.p99Ms, measured.thrown,
               measured.errors, measured.fighting, measured.blows, measured.triangles);
    return 0;
}

int run(const char* self) {
    Result few, many;
    if (!runCrowd(self, kFighters, few) || !runCrowd(self, kManyFighters, many)) {
        fmt::print(stderr, "a brawl failed\n");
        return 1;
    }
    const double growth = many.averageMs / few.averageMs;
    fmt::print("{} fighters: {:.3f} ms a frame on average, 99th percentile {:.3f} ms (at most {} and {})\n",
               kFighters, few.averageMs, few.p99Ms, kTargetAverageMs, kTargetP99Ms);
    fmt::print(
        "exceptions thrown: {}, errors logged: {}; {} of {} fighters standing, {} blows landed in {} "
        "frames, {} triangles in the last\n",
        few.thrown, few.errors, few.fighting, kFighters, few.blows, kFrames, few.triangles);
    fmt::print(
        "{} fighters: {:.3f} ms a frame, 99th percentile {:.3f} ms, {:.2f} times the cost (at most {}); "
        "exceptions {}\n",
        kManyFighters, many.averageMs, many.p99Ms, growth, kTargetGrowth, many.thrown);
    fmt::print("fight {:.3f}\n", few.averageMs);
    const bool isMet = few.averageMs <= kTargetAverageMs && few.p99Ms <= kTargetP99Ms && few.thrown == 0 &&
                       many.thrown == 0 && growth <= kTargetGrowth;
    return isMet ? 0 : 1;
}

}  // namespace
}  // namespace quorin::test

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--fighters=")) {
            quorin::test::fightersWanted = std::atoi(argv[i] + argument.find('=') + 1);
            return quorin::test::runOne(argc, argv);
        }
    }
    return quorin::test::run(argv[0]);
}
