#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The entry object of the game-UI plugin. The engine, the tutorials, the story and designer data reach
/// every screen of the plugin through the names that it publishes in the shared function table; the plugin
/// also follows the engine's UI states, and takes over a switch out of a finished fight scene shown as a
/// town.
class UIPlugin : public Object {
public:
    // Entry (UIPlugin.cpp).

    /// Publishes the keys, the developer commands and the help pages. `lang` is not used.
    void init(const Value& lang, const Value& table);
    /// Called once every plugin is in: starts following the UI states.
    void pluginInit();

    /// The shared function table.
    Value pluginObj;

    // What the plugin answers (UIPluginState.cpp).

    /// Hides, shows and disposes the screens as the UI type changes.
    static void uiStateModify(const Value& uiType);
    /// True takes the switch over: the stage select screen then opens instead.
    static bool turnStageCheckHandle(const Value& sceneID, const Value& warID);
    /// Shows the first forced mail whose condition holds as a modal alert; the game quits once it is read.
    static bool checkMail();
    /// After a newer mail table came: reads it afresh and updates the mail badge and screen.
    static void mailUpdate();
    /// Hands the map HUD's bag button to `getRet`, now or once the HUD is built.
    static void getBagDisplay(const Function& getRet);
    static void uiShowRoleInfoContent(const Value& type);
    /// Offers the items of a gift-pack shop row for purchase.
    static void xinshouLibao(const Value& o, const Function& buyRet);

    /// The one caller that waits for the bag button; the map HUD answers and clears it.
    static Function getBagRet;

private:
    void bindKeys(const Value& table);
    static void addCommands();
    static void writeHelpPages();
};

}  // namespace quorin
