#pragma once

#include <string>
#include <vector>

#include "flipbook/Paper.h"
#include "flipbook/ZFlipBook.h"
#include "platform/display/Quad.h"
#include "ui/UITest.h"

namespace quorin::test {

/// Books of pages 100 wide and 200 high, whose binding stands at (200, 100) on the stage.
class FlipBookTest : public UITest {
public:
    static constexpr double kW = 100;
    static constexpr double kH = 200;
    static constexpr Point kBinding{200, 100};

    static Ref<Quad> face(uint32_t color = 0xFFFFFF) { return make<Quad>(kW, kH, color); }

    /// A stack-mode book with that many sheets.
    Ref<ZFlipBook> stackBook(int sheets) {
        auto made = root->addNew<ZFlipBook>(face(), face(), face());
        for (int k = 1; k < sheets; ++k) made->addPaper(face(), face());
        made->setPosition(kBinding.x - kW, kBinding.y);
        record(made);
        return made;
    }

    /// Notes each event as "START 2", "END 2", "CLICK" or "INIT 3".
    void record(const Ref<ZFlipBook>& source) {
        const std::pair<Key, std::string> kinds[] = {{ZFlipBook::EVENT_PAGE_MOVIE_START, "START"},
                                                     {ZFlipBook::EVENT_PAGE_MOVIE_END, "END"},
                                                     {ZFlipBook::EVENT_PAGE_CLICK, "CLICK"},
                                                     {ZFlipBook::EVENT_PAPER_INIT, "INIT"}};
        for (const auto& [type, label] : kinds) {
            source->addEventListener(type, [this, label](const Event& event) {
                std::string line = label;
                if (event.data.isNumber()) line += " " + std::to_string(event.data.toInt());
                if (event.data.isRecord() && event.data.has("i"))
                    line += " " + std::to_string(event.data["i"].toInt());
                events.push_back(line);
            });
        }
    }

    /// A drag from a point of the book to another, held until the corner has followed the finger.
    static void drag(Point from, Point to, bool release = true) {
        Input::touchBegin(kBinding + from);
        Input::touchMove(kBinding + to);
        advanceFrames(30);
        if (release) Input::touchEnd(kBinding + to);
    }

    std::vector<std::string> events;
};

}  // namespace quorin::test
