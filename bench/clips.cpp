// What the layer pass costs: stepping 1,000 clips of 20 moving layers, against setting the matrices of their
// 20,000 images by hand. Nothing is drawn on either side.

#include <algorithm>
#include <ctime>
#include <vector>

#include "movie/clip/ZClip.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"

using namespace quorin;

namespace {

constexpr int kClips = 1000;
constexpr int kLayers = 20;
constexpr int kFrames = 30;
constexpr int kFrameMs = 40;
constexpr int kRounds = 40;

/// Every layer is a picture of its own in one tween that moves, turns and fades it.
Value makeLibrary() {
    const Value textures = Value::record();
    const Value layers = Value::list();
    for (int layer = 0; layer < kLayers; ++layer) {
        const std::string name = fmt::format("part{}", layer);
        textures.set(name, Value::record({{"t", Texture::fromColor(8, 8)}}));
        layers.push(Value::list({Value::record({{"libName", name},
                                                {"frameNum", kFrames - 1},
                                                {"x", layer},
                                                {"y", 0},
                                                {"cx", -4},
                                                {"cy", -4},
                                                {"mx", -1},
                                                {"mb", 0.01},
                                                {"mc", -0.01},
                                                {"mal", 0.01}})}));
    }
    const Value record =
        Value::record({{"totalFrame", kFrames}, {"frameTime", kFrameMs}, {"layers", layers}});
    return Value::record({{"ts", textures}, {"mcObjs", Value::record({{"root", record}})}});
}

/// A clip steps once in a millisecond. The animation clock is left for the benchmark to tick.
void passMillisecond() {
    AnimationClock::setSuspended(true);
    EventLoop::runFor(1);
    AnimationClock::setSuspended(false);
}

template <class Work>
double cpuMicroseconds(Work&& work) {
    const auto read = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_nsec) / 1e3;
    };
    const double start = read();
    work();
    return read() - start;
}

}  // namespace

int main() {
    Clock::useVirtualTime();
    const Value library = makeLibrary();
    std::vector<Ref<ZClip>> clips;
    std::vector<Ref<DisplayObject>> images;
    for (int i = 0; i < kClips; ++i) {
        clips.push_back(make<ZClip>(library));
        clips.back()->gotoPlay(i % kFrames);
        for (const auto& image : clips.back()->children()) images.push_back(image);
    }

    // The sides take turns frame by frame, so that both meet the machine in the same state: whatever runs
    // between frames, here or in other processes, cools the caches of both alike. Each round gives a ratio,
    // and the figure is their median, which a few disturbed rounds do not move.
    std::vector<double> ratios;
    double stepTotal = 0;
    double byHandTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        double step = 0;
        double byHand = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            passMillisecond();
            const int before = clips.back()->currentFrame();
            step += cpuMicroseconds([] { AnimationClock::advanceTime(kFrameMs / 1000.0); });
            if (round > 0 && clips.back()->currentFrame() == before) fail("The clips did not step");
            byHand += cpuMicroseconds([&] {
                Matrix matrix{1, 0.01 * frame, -0.01 * frame, 1, 0, 0};
                for (const auto& image : images) {
                    matrix.tx += 1;
                    image->setTransformationMatrix(matrix);
                }
            });
        }
        // The first round meets every clip cold.
        if (round == 0) continue;
        ratios.push_back(step / byHand);
        stepTotal += step;
        byHandTotal += byHand;
    }
    std::sort(ratios.begin(), ratios.end());
    const double rounds = static_cast<double>(ratios.size());

    fmt::print("stepping {} clips: {:.0f} us\n", clips.size(), stepTotal / rounds / kFrames);
    fmt::print("{} matrices by hand: {:.0f} us\n", images.size(), byHandTotal / rounds / kFrames);
    fmt::print("rounds from {:.2f} to {:.2f}\n", ratios.front(), ratios.back());
    fmt::print("clips {:.2f}\n", ratios[ratios.size() / 2]);
}
