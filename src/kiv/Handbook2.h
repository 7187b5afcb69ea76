#pragma once

#include <map>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class Sprite;
class ZBookClip;
class ZClip;

/// The contract book: every soul of the game, owned or not, as item frames with the player's soul stones,
/// fifteen to a face, so that the player sees at a glance who can be recruited or raised a star. A tap opens
/// the summon altar, the recruitment or the hero screen, and the book redraws when that screen closes.
class Handbook2 : public kit::Screen {
public:
    static constexpr int wNum = 3;
    static constexpr int hNum = 5;
    static constexpr int pNum = wNum * hNum;

    static Ref<Handbook2> instance;
    static Ref<Handbook2> getInstance();

    void construct();
    /// Opens the book, or brings the open one to the front. Gives nothing.
    Value show();
    void close() override;
    void dispose() override;

    /// The soul rows, in the order of their `index`.
    const Value& items() const { return itemArr_; }

protected:
    void build() override;
    void forget() override;

private:
    Ref<ZBookClip> book() const;
    void bagLibraryRet(const Value& libObj);
    void paperInitHandle(const Event& event);
    void moveStartHandle(const Event& event);
    void fillFace(int index);
    void fillShownFaces();
    void buildGrid(const Ref<ZClip>& face, int index);
    Ref<ZClip> makeFrame(const Value& row);
    void frameTouchHandle(const Event& event);
    void openedScreenClosed(const Event& event);
    void soulModifyHandle(const Event& event);
    void freeGrids();

    Value itemArr_ = Value::list();
    Value bagLibrary_;
    std::map<int, Value> pageCache_;
    std::vector<Ref<Sprite>> grids_;
    Ref<EventDispatcher> opened_;
};

}  // namespace quorin
