/*
 * Declares the services that the designer tool lends to a module it hosts: window switches, file
 * access, dialogs, drag and drop, sheet parsing and extra commands. It holds no state of its own;
 * a caller gets the object from the shared table and calls it through this interface. Some answers
 * are returned directly, others arrive through a function that the caller passes along with values
 * of its own.
 */
#pragma once

#include <string>

#include "runtime/Function.h"

namespace quorin {

class DisplayObject;
class Picture;

/// What the designer tool offers while it hosts the main module. It puts its object into `Util::pluginObj`
/// under `kKey`.
class InterfaceToolesPlugin {
public:
    static constexpr Key kKey = "InterfaceToolesPlugin";

    virtual void addWidowSwitchListener(const Function& listener, const Value& arguments = {}) = 0;
    // Takes the function alone, so the arguments given when it was added play no part in finding
    // it.
    virtual void removeWindowSwitchListener(const Function& listener) = 0;
    virtual Value currMainWindow() const = 0;

    virtual Ref<Bytes> getFileByteArray(std::string_view path) = 0;
    virtual void loadBinaryData(const Ref<Bytes>& bytes, const Function& retFun, const Value& cs = {}) = 0;
    virtual void cancelLoad() = 0;
    // Default arguments come from the declared type of the pointer, so calls through this
    // interface use the defaults written here, even if an overrider states others.
    virtual void alertWindowShow(std::string_view title, std::string_view text, const Function& retFun,
                                 const Value& cs = {}, int buttons = 24, const Ref<Picture>& icon = {},
                                 const MaybeText& detail = {}) = 0;
    /// `retFun` takes (type, bytes, file name, native path, cs, index, count) for each file that is dropped.
    virtual void setDragIn(const Ref<DisplayObject>& target, const Value& extensions, const Function& retFun,
                           const Value& cs = {}, bool firstOption = false, bool secondOption = false,
                           bool thirdOption = false) = 0;
    virtual void unZip(const Ref<Bytes>& bytes, std::string_view folder, bool isOver = true,
                       const Function& retFun = {}, const Value& arguments = {}) = 0;
    virtual void parseExcel(std::string_view path, const Function& retFun, const Value& arguments = {}) = 0;
    virtual std::string toPinyin(std::string_view text, bool abbreviative = false, bool addSpace = false,
                                 bool isCapitalised = false) = 0;
    virtual void restartApplication() = 0;

    virtual void addToolesCommand(std::string_view name, const Function& fun, const MaybeText& desc = {},
                                  const MaybeText& parameter = {}) = 0;
    virtual void addToolesCommandObj(std::string_view name, const Value& command) = 0;
    virtual void addImageCompress(std::string_view name, const Function& compress,
                                  const Function& retFun) = 0;
    virtual void viewFrameDesign(const Value& mcObj = {}, int frame = 0, std::string_view label = "") = 0;

protected:
    // Protected and not virtual: the object cannot be deleted through this interface, so its
    // lifetime stays with the tool.
    ~InterfaceToolesPlugin() = default;
};

}  // namespace quorin
