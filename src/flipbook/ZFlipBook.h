#pragma once

#include <array>
#include <string>
#include <vector>

#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class Image;
class Paper;
class Quad;
class TouchEvent;
class Tween;

/// An open two-page book whose sheets turn with a page curl, dragged from any corner or turned by command.
///
/// Inside it x = 0 is the binding and y = 0 the top edge; the left page covers x from -w to 0 and the right
/// page x from 0 to w. Spread p shows face 2p-2 on the left and face 2p-1 on the right. In stack mode every
/// sheet exists; in window mode (`setMaxPaper`) only a window of at most two sheets a side exists, made of
/// copies of the two template faces, and the owner fills each face when `EVENT_PAPER_INIT` announces it.
class ZFlipBook : public ZSprite, public Animatable {
public:
    /// A turn starts; the spread that it heads for.
    static constexpr Key EVENT_PAGE_MOVIE_START = "EVENT_PAGE_MOVIE_START";
    /// A turn or a fall-back has ended; the spread now shown.
    static constexpr Key EVENT_PAGE_MOVIE_END = "EVENT_PAGE_MOVIE_END";
    /// A touch on a turnable sheet ended before it became a drag; the stage point.
    static constexpr Key EVENT_PAGE_CLICK = "EVENT_PAGE_CLICK";
    /// `addPaper` placed a sheet; the sheet.
    static constexpr Key EVENT_PAGE_ADD = "EVENT_PAGE_ADD";
    /// `disposePage` removed a sheet.
    static constexpr Key EVENT_PAGE_REMOVE = "EVENT_PAGE_REMOVE";
    /// Window mode made a face: {i: the face number, zm: the face}.
    static constexpr Key EVENT_PAPER_INIT = "EVENT_PAPER_INIT";

    /// With no pages it builds nothing, for a subclass that calls `init` itself. Without `nrpaper` the first
    /// sheet's back is a copy of `lpaper` (or of `rpaper`).
    void construct(const Ref<DisplayObject>& lpaper = nullptr, const Ref<DisplayObject>& rpaper = nullptr,
                   const Ref<DisplayObject>& nrpaper = nullptr);
    void init(double w, double h);
    void dispose() override;

    // ---- Sheets (ZFlipBook.cpp) ----

    /// A sheet with front `pageA` and back `pageB`, at the end of the book or before its beginning.
    Ref<Paper> addPaper(const Ref<DisplayObject>& pageA, const Ref<DisplayObject>& pageB, bool isNext = true);
    /// Removes and disposes a sheet; one that the book does not hold is ignored.
    void disposePage(const Ref<Paper>& paper);
    /// Every sheet in book order.
    const std::vector<Ref<Paper>>& getPageContent() const { return pageContent; }
    /// The top left and the top right sheet, either of which may be null.
    std::array<Ref<Paper>, 2> getCurrPageArr() const;
    /// Every face in book order.
    const std::vector<Ref<DisplayObject>>& getPapers() const { return paperArr; }
    void setPageNum(int num);
    bool getIsMoveing() const { return isMoveing; }
    /// A `ZClip` as a new clip of the same library and name, an image as a new image of its texture, else
    /// null.
    static Ref<DisplayObject> copyDisplay(const Ref<DisplayObject>& display);

    // ---- Commands and jumps (Turns.cpp) ----

    void next();
    void prev();
    void gotoPage(int page);
    int currPage() const;
    void setCurrPage(int page);
    /// A face counted from 1: goes to the spread that shows it.
    void setCurrPaper(int paper);

    // ---- Window mode (Window.cpp) ----

    int maxPaper() const { return _maxPaper; }
    void setMaxPaper(int faces);
    bool isWindowMode() const { return _maxPaper != 0; }

    /// Seconds of every turn and of the shadows' fade; 0 finishes a turn inside the call that starts it.
    double speed = 0.5;
    /// The last sheet of the right stack turns too.
    bool isEndPage = false;

    /// One frame of the curl.
    void advanceTime(double time) override;

protected:
    virtual void touchFun(const TouchEvent& event);

    double w = 0;
    double h = 0;
    Ref<Sprite> book;
    Ref<DisplayObject> nextD;
    Ref<DisplayObject> privD;
    double dragMinNum = 0;
    int _currPage = 1;
    std::string dir;
    Ref<Paper> currentPaper;
    double maxPage = 0;
    int _cp = -1;
    std::vector<Ref<Paper>> rightPagesArr;
    std::vector<Ref<Paper>> leftPagesArr;
    std::vector<Ref<DisplayObject>> paperArr;
    std::vector<Ref<Paper>> pageContent;
    bool isMoveing = false;

    /// Whether the stacks hold a sheet, and that a sheet is on the display.
    Ref<Paper> topLeft() const { return leftPagesArr.empty() ? nullptr : leftPagesArr.back(); }
    Ref<Paper> topRight() const { return rightPagesArr.empty() ? nullptr : rightPagesArr.front(); }
    bool onDisplay(const Ref<Paper>& paper) const;

private:
    enum class Command { next, prev };
    /// The wait after a turn in window mode before the window slides, and before a jump's turn.
    static constexpr double kWindowStepMs = 100;
    /// The repair that finishes a jump of several spreads.
    struct GotoPageCatch {
        Ref<Paper> paper1;
        Ref<Paper> paper2;
        Ref<DisplayObject> pb1;
        Ref<DisplayObject> pb2;
        int page = 0;
        Command type = Command::next;
    };

    // Touch and release (Drag.cpp).
    void touchHandle(const TouchEvent& event);
    void touchBegan(Point local, Point global);
    void touchMoved(Point local, Point global);
    void touchEnded(Point local, Point global);
    void gotoHSPoint();
    void releaseComplete();
    void frameUpdate();

    // Automatic turns (Turns.cpp).
    void nextFun(const Ref<Paper>& sheet);
    void prevFun(const Ref<Paper>& sheet);
    void autoTurn(const Ref<Paper>& sheet, std::string_view corner, double fromX, double toX, bool isForward);
    void autoCompleteL();
    void autoCompleteR();
    void refillBook(const Ref<Paper>& bottom, const Ref<Paper>& middle, const Ref<Paper>& top);
    void pageComplete(bool isForward);
    void moveStart(std::string_view corner);
    void moveEnd(int change);
    void finishTurn();
    void runCommand(Command command);
    void runNextCommand();
    void queueCommand(Command command);
    void gotoBack(int distance, int page);
    void gotoForward(int distance, int page);
    void checkGotoPageCatch();
    void stopFpTweens();
    void joinClock();
    void leaveClock();

    // Shadows (Shadows.cpp).
    void makeShadows();
    void fadeInShadow();
    void placeShadows();
    void fadeOutShadow();

    // Window mode (Window.cpp).
    void goToSpread(int page);
    void rebuildWindow(int target);
    bool initPaper(int a, int b, bool isNext);
    void announceFace(int i, const Ref<DisplayObject>& face);
    void paperMoveEnd(int change);
    void finishJumpFaces();
    void disposeBottomSheets(std::vector<Ref<Paper>>& stack, bool fromFront);

    Ref<DisplayObject> lpaper_;
    Ref<DisplayObject> rpaper_;
    Ref<Sprite> shadowfm_img_;
    Ref<Quad> shadowfm_rect_;
    Ref<Quad> shadowfrm_img_;
    Ref<Image> shadowf_img_;
    Ref<Image> shadowfr_img_;
    Ref<Tween> shadowfTween_;
    Ref<Tween> shadowfrTween_;
    int pageNum_ = 0;
    int paperNum_ = 0;
    std::optional<GotoPageCatch> gotoPageCatch_;
    int catchGotoPage_ = 0;
    int tmpGotoPage_ = 0;
    std::vector<Command> contralCatch_;
    double scaleR_ = 0;
    bool isDown_ = false;
    Ref<Paper> cp_;
    bool isDragStart_ = false;
    Point downPoint_;
    int lrType_ = 0;
    bool isReady_ = true;
    bool isDispose_ = false;
    bool isTurnForward_ = true;
    int _maxPaper = 0;
    Ref<DisplayObject> tpa_;
    Ref<DisplayObject> tpb_;
    Ref<DisplayObject> tmpA_;
    Ref<DisplayObject> tmpB_;
    ZSetTimeout::Id timeouti_ = 0;
    Point tP_;
    Point fp_;
    Ref<Tween> fpXTween_;
    Ref<Tween> fpYTween_;
};

}  // namespace quorin
