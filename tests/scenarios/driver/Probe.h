#pragma once

#include <functional>
#include <string_view>

#include "platform/display/DisplayObject.h"

/// How a scenario looks into the running game: only by name, as scripts do.
namespace quorin::play {

/// A JSON value, or a listed class by its short name followed by any of `.member`, `[key]` and `(arguments)`:
/// `RoleInfo.getInstance().getProp("herb").num`. Keys and arguments are expressions too, and two joined by
/// + - * or / between blanks are reckoned as numbers: `$x * Util.powerScale + 1`.
Value evaluate(std::string_view expression);
/// `path = expression`
void assign(std::string_view statement);
/// An expression, or two with one of == != < <= > >= between blanks. `seen` is given what the left one was.
bool holds(std::string_view condition, std::string& seen);

/// The topmost display on show with that instance name; "panel/ok_btn" looks inside "panel". Null for none.
Ref<DisplayObject> findByName(std::string_view path);
/// The topmost display on show whose text holds `part`.
Ref<DisplayObject> findByText(std::string_view part);
/// Calls `visit` for every display on show, from the top.
void visitOnShow(const std::function<void(DisplayObject&)>& visit);
/// The middle of a display, as the window's input knows points.
Point middleOf(const DisplayObject& display);
/// The names and texts on show, indented, for a scenario's author.
std::string describeScreen();

}  // namespace quorin::play
