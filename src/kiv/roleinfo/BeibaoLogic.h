#pragma once

#include <map>
#include <string>

#include "runtime/Object.h"

namespace quorin {

class BagContent;
class Event;
class ZClip;
class ZScrollPanel;

/// The bag (beibao) page of the role info window: its four tabs, each a list drawn into one grid, with the
/// scroll offset kept for each tab.
class BeibaoLogic : public Object {
public:
    static constexpr int kColumns = 3;
    static constexpr int kCells = 81;

    /// Binds to the page the first time, and shows tab `type`, or the current one when there is none.
    void show(const Ref<ZClip>& page, const MaybeText& type = {});
    void dispose() override;

    /// The entries of a tab, the newest first.
    static Value listFor(std::string_view tab);

    std::string currType = "武器";
    std::string currFlushType;
    std::map<std::string, double, std::less<>> rollPosition;
    const Ref<BagContent>& grid() const { return grid_; }
    const Ref<ZScrollPanel>& panel() const { return panel_; }

private:
    void bind(const Ref<ZClip>& page);
    void tabHandle(const Event& event, const Value& option);
    void refill();

    Ref<ZClip> page_;
    Ref<ZScrollPanel> panel_;
    Ref<BagContent> grid_;
};

}  // namespace quorin
