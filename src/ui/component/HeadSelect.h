#pragma once

#include <string>
#include <vector>

#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {

class Event;
class HeadColumn;
class HeadSelect;
class ZClip;

/// One head of the roster: the hero's or a partner's portrait with its quality, job, level, name, stars
/// and badge. It builds its clip only when it first comes into the picker's window, and takes it off again
/// when it leaves.
class HeadItem : public Sprite {
public:
    /// `candidate` is {id, num, q}; null is the hero.
    void construct(const Value& candidate, HeadSelect* picker);
    void dispose() override;

    /// The partner's id, or the hero's job number as text; also the head's display name.
    std::string sid;
    /// The partner's live soul record, looked up at each read; null for the hero.
    Value o() const;
    bool paiqian() const { return paiqian_; }
    void setPaiqian(bool isDispatched);
    /// The head clip of the library "HeadIco"; null until built.
    Ref<ZClip> initZM;

    void select();
    void unSelect();
    bool isSelect() const;
    /// Coalesced redraw on the wall clock; 0 redraws at once.
    void flush(double delay = 100);
    /// Scrolls the picker so that this head's row is in view.
    void checkScrollY();

    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;

private:
    friend class HeadSelect;

    bool isHero() const { return candidate_.isAbsent() || candidate_.isNull(); }
    void buildClip();
    void waitForWindow();
    void checkWindow();
    void draw();
    void drawBadge(bool isNew, int count, int need, bool isRecruited);
    void clickHandle(const Event& event);
    void dataChangeHandle();
    HeadColumn* row() const;

    Value candidate_;
    HeadSelect* picker_ = nullptr;
    Value row_;
    Ref<DisplayObject> frame_;
    Ref<DisplayObject> mark_;
    bool paiqian_ = false;
    bool isDisposed_ = false;
    bool isFlushDue_ = false;
    bool isWaiting_ = false;
    bool wantsScroll_ = false;
    int flushTimer_ = 0;
    double w_ = kNaN;
    double h_ = kNaN;
};

/// A row of heads in a vertical picker, or a column in a horizontal one.
class HeadColumn : public Sprite {
public:
    void construct(HeadSelect* picker);
    Ref<HeadItem> addHead(const Value& candidate);

    int num = 0;
    double width() const override { return w_; }
    double height() const override;

private:
    HeadSelect* picker_ = nullptr;
    double w_ = 0;
    double gap_ = kNaN;
    double nextX_ = 0;
};

/// The scrolling roster of heads from which a screen picks whose data it shows: the hero and the partners,
/// by list kind. Screens find it by its name "HeadSelect".
class HeadSelect : public ZScrollPanel {
public:
    static constexpr Key EVENT_HEAD_SELECT = "EVENT_HEAD_SELECT";
    static constexpr Key EVENT_HEAD_INIT_FIN = "EVENT_HEAD_INIT_FIN";

    /// `type`: 0 and 1 the recruited partners, 1 with the hero first; 2 the partners not yet recruited; 3 the
    /// whole pool that can be drawn. `defSelID` null selects the first head built; "" or an unlisted id none.
    void construct(int colNum = 1, int type = 1, double itemScale = 0.5, const Value& defSelID = nullptr,
                   int scrollType = 1, const Value& headMC = nullptr, int minQ = 0, int maxQ = 0);
    void dispose() override;

    Ref<HeadItem> select(const Value& sid);
    Ref<HeadItem> getItemByID(std::string_view id) const;
    /// Marks the heads whose partner is in the list as dispatched; null clears every mark.
    void setPaiqianList(const Value& list);

    int colNum = 1;
    int type = 1;
    double itemScale = 0.5;
    Value defSelID;
    Value headMC;
    int minQ = 0;
    int maxQ = 0;
    double headW = kNaN;
    double headH = kNaN;
    double ch = kNaN;
    Ref<HeadItem> currSelect;

    /// The library, once loaded.
    const Value& libObj() const { return libObj_; }
    std::vector<Ref<HeadItem>> heads() const;

private:
    friend class HeadItem;

    void libLoaded(const Value& libObj);
    void stageHandle();
    void tryBuild();
    std::vector<Value> candidates() const;
    void addHead(const Value& candidate);
    void dataChangeHandle();

    Value libObj_;
    bool isBuilt_ = false;
    bool isPickerDisposed_ = false;
    Ref<HeadColumn> currRow_;
};

}  // namespace quorin
