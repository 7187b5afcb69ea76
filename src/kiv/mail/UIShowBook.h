#pragma once

#include <map>
#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class Event;
class Quad;
class Sprite;
class TouchEvent;
class Tween;
class ZBookClip;
class ZEdit;

/// The reader of books, letters and the update log: a book file of the designers' tool with its contents
/// links and the reading position kept per role, or a plain text that the reader lays out into pages itself.
class UIShowBook : public kit::Screen {
public:
    /// Sent when the reader starts to close; "close" follows once it has gone.
    static constexpr Key EVENT_CLOSE_START = "closestart";

    static Ref<UIShowBook> instance;
    static Ref<UIShowBook> getInstance();

    /// Opens on a book file, a text table or the text itself; nothing while the reader is open.
    Value show(const Value& content);
    void close() override;

    /// For page links: turns to a page of the body.
    void turnPage(int paper);
    /// For the contents: writes the body's page number into `xml`.
    void initCont(const Value& xml, int paper);

    /// The book record: `arr` or `len` and `fyNum`, `w`, `fontSize`, `b`, `fontName`, `lend`, `muluNum`.
    const Value& book() const { return book_; }
    bool isBookFile() const { return isBookFile_; }
    bool isZoomed() const { return isScale_; }
    static std::string indented(std::string_view text);

protected:
    void build() override;
    void forget() override;
    void enter() override;
    void leave() override;

private:
    void slideIn();
    void bookLoaded(const Value& file);
    void openLayout();
    void bindJumpPanel();
    void paperInitHandle(const Event& event);
    void fillFace(const Ref<Sprite>& face, int index, const std::string& text);
    void bookTouch(const TouchEvent& touch);
    void doubleClick();
    void showJump(bool isShown);
    void jumpKey(const Event& event);
    void savePosition();

    std::string srcCont_;
    std::string content_;
    std::string pageDir_;
    Value book_;
    bool isBookFile_ = false;
    bool isScale_ = false;
    bool isJumpShown_ = false;
    double clickTime_ = 0;
    double linkTime_ = 0;
    int muluNum_ = 0;
    Ref<ZBookClip> zbook_;
    Ref<DisplayObject> jump_;
    Ref<ZEdit> input_;
    Ref<Tween> zoomTween_;
    Ref<Tween> jumpTween_;
    Ref<Tween> slideTween_;
    int slideTimer_ = 0;
    std::map<int, Value> pageFiles_;
};

}  // namespace quorin
