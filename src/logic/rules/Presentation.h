#pragma once

#include <map>
#include <string>

#include "runtime/Function.h"

namespace quorin {
class Sprite;
class ZClip;
}  // namespace quorin

/// Turns game data into what the screens show.
namespace quorin::GameUtil {

// The screen that opens an item's popup says here what the popup offers, and resets it when it closes.

/// 0 nothing, 1 equip or use, 2 sell, 3 buy, 4 take off, 5 use.
inline int tipsType = 0;
/// (item, count, price): what the popup's button does.
inline Function useLogic;
/// (item, count): the popup's text.
inline Function showTipLogic;

/// Fills an icon frame with an item, equipment, soul or currency. An unknown id leaves it as it is.
void formatPropIco(const Ref<ZClip>& icon, std::string_view id, const Value& num = {});
/// Of the frame's named children, shows only "q_" + quality.
void formatQ(const Ref<Sprite>& frame, int quality);

/// A family name and a given name from the table of player names.
std::string getRandName(std::string_view sheetName = "Sheet1");
/// The name to show for the speaker of a talk or story row. A row's `alias` stays until the scene changes.
MaybeText getPersonName(const Value& row);
inline std::map<std::string, std::string> aliasNameCatch;
/// One of the designers' front-end texts.
MaybeText getTipStr(Key key);
/// A dialogue text with each #name# filled in: "this", a property of the role, or a key of `replace`.
std::string formatTalkContent(std::string_view text, const Value& replace = {});

/// The id of this device.
std::string getLocalIMEI();

}  // namespace quorin::GameUtil
