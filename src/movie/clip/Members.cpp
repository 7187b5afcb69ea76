/*
 * Builds the table through which scripts, tweens and init records reach a clip's members by name.
 * `kClass` is filled once during static initialization: `listMembers` opens the table on top of
 * ZSprite, and each list function adds one group of entries to it. An entry leads straight to a
 * ZClip member, or to a small lambda where the value has to be converted or offered for reading
 * alone. `makeClip` serves construction by name, and the conversion at the end turns a snapshot
 * into a record.
 */
#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "movie/particle/ZParticle.h"
#include "movie/script/ExecZScript.h"
#include "platform/gpu/filters/Filter.h"
#include "runtime/ClassInfo.h"

// What scripts, tweens and init records reach of a clip by name.

namespace quorin {
namespace {

using C = ZClip;
using Table = ClassTable<ZClip>;

/// To scripts, no label is null.
Value labelValue(const std::string& label) {
    // C++ keeps "no label" as an empty string, so "" becomes null here while "run" stays "run".
    // Label getters that return a string have to pass through this function, or scripts would get
    // "" where they expect null.
    return label.empty() ? Value(nullptr) : Value(label);
}

Ref<ZClip> makeClip(const Value& libObj, std::string_view mcName, Args more) {
    // The arguments after the library and the name are read by position alone, so their order is
    // part of what callers rely on: a new option belongs at the end, and none may be taken out of
    // the middle.
    const Value rest = make<List>(std::vector<Value>(more.begin(), more.end()));
    // The fallbacks decide what a short call means. With 2 and true as the only extra arguments,
    // the clip gets scale 2 and a delayed init, while blend mode and sound stay on because
    // `boolOr(true)` fills them in. Options read with `truthy` are off unless asked for.
    return make<ZClip>(libObj, mcName,
                       ClipOptions{.scale = rest[0].numberOr(1),
                                   .delayInit = rest[1].truthy(),
                                   .isInSkeleton = rest[2].truthy(),
                                   .set_blendMode = rest[3].boolOr(true),
                                   .set_libScale = rest[4].numberOr(1),
                                   .srcLibObj = rest[5],
                                   .aliasEffectLib = rest[6],
                                   .isAutoSetFilters = rest[7].truthy(),
                                   .parentZM = rest[8].as<ZClip>(),
                                   .hiddenEffect = rest[9],
                                   .isPlaySound = rest[10].boolOr(true),
                                   .initObj = rest[11]});
}

void listEvents(Table& table) {
    // The name that callers use is written out here because it is not the event's own string.
    // Moving an entry to the list below would publish it under that string instead, and lookups by
    // the `EVENT_` name would no longer find it.
    const Field events[] = {{"EVENT_FRAME_COMPLETE", C::EVENT_FRAME_COMPLETE},
                            {"EVENT_GOTOPLAYLABEL", C::EVENT_GOTOPLAYLABEL},
                            {"EVENT_MOVE", C::EVENT_MOVE},
                            {"EVENT_ENTER_FRAME", C::EVENT_ENTER_FRAME},
                            {"EVENT_MC_NAME", C::EVENT_MC_NAME},
                            {"EVENT_MC_FONT", C::EVENT_MC_FONT},
                            {"EVENT_AREA", C::EVENT_AREA},
                            {"EVENT_ADD_EFFECT_FLOOR", C::EVENT_ADD_EFFECT_FLOOR},
                            {"EVENT_MC_PROP", C::EVENT_MC_PROP}};
    for (const auto& [name, type] : events) table.constant(name, type);
    // The others are called what they are.
    for (const Key type : {C::EVENT_GOTOENDLABEL, C::EVENT_EFFECT_AREA, C::EVENT_MC_DISPOSE, C::EVENT_MC_INIT,
                           C::EVENT_MC_FRAME_GET_WORKER_FIN, C::EVENT_ADD_AROUND_SOUND, C::EVENT_FRAME_INFO,
                           C::EVENT_ADD_CLIP, C::EVENT_RESIZE, C::EVENT_KILL_EFFECT, C::EVENT_POSITION,
                           C::EVENT_PROP_KEEP, C::EVENT_VALUE_CHANGE}) {
        // One key serves as both name and value, so changing the string of such an event in ZClip
        // also renames the constant for callers.
        table.constant(type, type);
    }
}

void listBinding(Table& table) {
    // The braces after a method hold its default arguments by position, with `{}` keeping the
    // place of one that has no default. A pointer to a member function carries no defaults of its
    // own, so they are written here and have to agree with the declarations in ZClip. `isSame`
    // called with a library alone thus compares against "root".
    table.factory(makeClip)
        .constant("className", C::kClassName)
        .staticField("isAutoSkip", &C::isAutoSkip)
        .method("setMovieObject", &C::setMovieObject, {{}, {}, 1})
        .method("setSameMovieObject", &C::setSameMovieObject)
        .method("isSame", &C::isSame, {{}, "root"})
        .property("libObj", &C::libObj)
        .property("mcObj", &C::mcObj)
        .property("mcName", &C::mcName)
        .property("isDispose", &C::isDispose)
        .property(
            "removeTurnStageDispose", [](C& self) { return !self.isAddTurnStageDispose(); },
            &C::setRemoveTurnStageDispose)
        .field("cn", &C::cn)
        .field("createTime", &C::createTime)
        .field("srcLibObj", &C::srcLibObj)
        .field("defSkinObj", &C::defSkinObj)
        .field("obj", &C::obj)
        .field("op", &C::op)
        .field("isInSkeleton", &C::isInSkeleton)
        .field("set_blendMode", &C::set_blendMode)
        .field("isAutoSetFilters", &C::isAutoSetFilters);
}

void listGeometry(Table& table) {
    // `libScale` can be reached as a property and as a pair of methods. Both lead to the same two
    // functions, so a change to either function shows in both spellings.
    table.property("realScale", &C::realScale)
        .property("libScale", &C::getLibScale, &C::setLibScale)
        .method("getLibScale", &C::getLibScale)
        .method("setLibScale", &C::setLibScale)
        .property("jScale", &C::jScale, &C::setJScale)
        .method("cloneScale", &C::cloneScale)
        .property("direction", &C::direction, &C::setDirection)
        .method("turnDirection", &C::turnDirection)
        .method("flushWH", &C::flushWH)
        .property("moveR", &C::moveR)
        .method("formatPix", &C::formatPix)
        .field("maxEffectScale", &C::maxEffectScale)
        .field("forceMaxScale", &C::forceMaxScale);
}

void listPlayback(Table& table) {
    // `currFrame`, `currFrameObj` and `realTimeScale` are data members, yet they are given a
    // getter and no setter. A LayerPass picks its items by `currFrame` when it is made, so storing
    // another number would move no display; the goto and frame methods are the way to change
    // frames. Members given as `field` are bound directly, with no ZClip method in between.
    table.method("play", &C::play)
        .method("stop", &C::stop, {true})
        .method("playClip", &C::playClip)
        .method("stopClip", &C::stopClip, {true})
        .method("childPlay", &C::childPlay)
        .method("childStop", &C::childStop)
        .method("pause", &C::pause)
        .property("isPlay", &C::isPlay)
        .property("isPause", &C::isPause)
        .property("isLoopStop", &C::isLoopStop)
        .property("isSyncParentFrame", &C::isSyncParentFrame, &C::setIsSyncParentFrame)
        .property("timeScale", &C::timeScale, &C::setTimeScale)
        .property("realTimeScale", [](C& self) { return self.realTimeScale; })
        .property("totalFrame", &C::totalFrame)
        .property("currentFrame", &C::currentFrame)
        .property("currFrame", [](C& self) { return self.currFrame; })
        .property("currFrameObj", [](C& self) { return self.currFrameObj; })
        .method("gotoPlay", &C::gotoPlay)
        .method("gotoPlay2", &C::gotoPlay2)
        .method("gotoStop", &C::gotoStop, {{}, true})
        .method("gotoStop2", &C::gotoStop2, {{}, true})
        .method("nextFrame", &C::nextFrame, {true})
        .method("prevFrame", &C::prevFrame)
        .field("beginFrame", &C::beginFrame)
        .field("endFrame", &C::endFrame)
        .field("frameTime", &C::frameTime)
        .field("reverse", &C::reverse)
        .field("isLoop", &C::isLoop)
        .field("isStop", &C::isStop)
        .field("isNoEnd", &C::isNoEnd)
        .field("isAutoStop", &C::isAutoStop)
        .field("isStopEffect", &C::isStopEffect)
        .field("completeDispose", &C::completeDispose)
        .field("noHiddenPlay", &C::noHiddenPlay)
        .field("noFastFrame", &C::noFastFrame)
        .field("isDelayGetWorker", &C::isDelayGetWorker);
}

void listLabels(Table& table) {
    // The getters that yield a single label are wrapped in `labelValue`; the others are bound as
    // they are. Setting `currPlayLabel` calls a method of the clip, whereas setting `eLabel` only
    // stores the string.
    const auto currLabel = [](C& self) { return labelValue(self.currPlayLabel()); };
    table.method("gotoPlayLabel", &C::gotoPlayLabel)
        .method("gotoStopLabel", &C::gotoStopLabel, {{}, true})
        .method("getLabels", &C::getLabels)
        .method("getLabelObj", &C::getLabelObj)
        .method("getLabelObject", &C::getLabelObject)
        .method("getIsExistLabel", &C::getIsExistLabel)
        .method("getCurrLabelObj", &C::getCurrLabelObj)
        .method("getCurrLabel", [](C& self) { return labelValue(self.getCurrLabel()); })
        .method("getParentPlayLabel", [](C& self) { return labelValue(self.getParentPlayLabel()); })
        .property("currPlayLabel", currLabel, &C::setCurrPlayLabel)
        .property(
            "eLabel", [](C& self) { return labelValue(self.eLabel); },
            [](C& self, std::string label) { self.eLabel = std::move(label); })
        .field("loopNum", &C::loopNum)
        .method("replaceLabel", &C::replaceLabel)
        .method("removeLabel", &C::removeLabel)
        .method("recoverLabel", &C::recoverLabel);
}

void listFrameContent(Table& table) {
    // The default of 0.5 makes `getCurrTexture` draw at half size: a clip of 200 by 100 gives a
    // texture of 100 by 50. A clip whose one child is a picture ignores the scale and hands out
    // that picture's texture.
    table.method("getLibNameDisplay", &C::getLibNameDisplay)
        .method("getCurrTexture", &C::getCurrTexture, {0.5})
        .method("flushMCNameListener", &C::flushMCNameListener)
        .property("img_depth", &C::img_depth, &C::setImg_depth)
        .property("displayLibName", &C::displayLibName)
        .property("displaySrcLibName", &C::displaySrcLibName)
        .method("setDisplayLinkName", &C::setDisplayLinkName)
        .field("isNoreadjustSize", &C::isNoreadjustSize)
        .method("getCurrArea", &C::getCurrArea)
        .method("getCurrAreaObj", &C::getCurrAreaObj)
        .method("getCurrAreaById", &C::getCurrAreaById)
        .method("getCurrAreaByName", &C::getCurrAreaByName)
        .method("getCurrPaths", &C::getCurrPaths)
        .method("getCurrPathById", &C::getCurrPathById)
        .method("getCurrFrameInfo", &C::getCurrFrameInfo)
        .method("getCurrPositionByName", &C::getCurrPositionByName)
        .method("isMovie", &C::isMovie)
        .method("flattenIsMovie", &C::flattenIsMovie)
        .method("playCurrSound", &C::playCurrSound)
        .method("setValue", &C::setValue)
        .method("getValue", &C::getValue)
        .property("missionObj", &C::missionObj, &C::setMissionObj)
        .property("currArea", [](C& self) { return self.currArea; })
        .property("ecz", [](C& self) { return self.ecz; })
        .field("zobj", &C::zobj);
}

void listDressing(Table& table) {
    // Merges, link rules and tints have a cost in playback: while a clip has any, LayerPass does
    // not count it as bare and takes its layers through `applyLayer` instead of merely moving
    // pictures. `allVisible` is lopsided: reading gives the clip's own `visible`, writing goes
    // through `setAllVisible`.
    table.method("addMerge", &C::addMerge)
        .method("removeMerge", &C::removeMerge)
        .method("addMergeTextureLib", &C::addMergeTextureLib, {{}, true})
        .method("removeMergeTextureLib", &C::removeMergeTextureLib)
        .method("replaceLinkDisplay", &C::replaceLinkDisplay)
        .method("scaleLinkDisplay", &C::scaleLinkDisplay, {{}, {}, 1})
        .method("visibleLinkDisplay", &C::visibleLinkDisplay)
        .method("getLinkDisplay", &C::getLinkDisplay)
        .method("getTextureGroupName", &C::getTextureGroupName)
        .method("getChildByTextureGroupName", &C::getChildByTextureGroupName)
        .method("setImageColor", &C::setImageColor)
        .method("setImageColorByStr", &C::setImageColorByStr)
        .method("getImageColor", &C::getImageColor)
        .method("getImgLinkColor", &C::getImgLinkColor)
        .method("setImgGroupProperty", &C::setImgGroupProperty, {{}, {}, 1})
        .method("setImgGroupFilter", &C::setImgGroupFilter)
        .method("hiddenImgFromLabel", &C::hiddenImgFromLabel)
        .method("hiddenImg", &C::hiddenImg)
        .method("removeHiddenImg", &C::removeHiddenImg)
        .property("allVisible", &C::visible, &C::setAllVisible);
}

void listEffects(Table& table) {
    // `volumeScale`, `isPlaySound` and `isInEffectMC` are written through setters, unlike the
    // plain fields in this group, so turning one into a field would bypass its setter.
    // `getBindData` with one argument passes -1 as the second.
    table.property("isInEffectMC", &C::isInEffectMC, &C::setIsInEffectMC)
        .method("formatProperty", &C::formatProperty)
        .method("isInEmitter", &C::isInEmitter)
        .field("daoguangMcName", &C::daoguangMcName)
        .method("showPEO", &C::showPEO)
        .method("getParticleByName", &C::getParticleByName)
        .method("getFrameMoveObj", &C::getFrameMoveObj)
        .field("uattackP", &C::uattackP)
        .method("cancelMoveParticle", &C::cancelMoveParticle)
        .method("setGlobalEffect", &C::setGlobalEffect)
        .method("getGlobalEffect", &C::getGlobalEffect)
        .method("getAliasEffectLib", &C::getAliasEffectLib)
        .method("hiddenGlobalEffect", &C::hiddenGlobalEffect)
        .method("isHiddenGlobalEffect", &C::isHiddenGlobalEffect)
        .method("setGlobalEffectProperty", &C::setGlobalEffectProperty)
        .method("getGlobalEffectProperty", &C::getGlobalEffectProperty)
        .field("isInitLoad", &C::isInitLoad)
        .property("volumeScale", &C::volumeScale, &C::setVolumeScale)
        .property("isPlaySound", &C::isPlaySound, &C::setIsPlaySound)
        .method("findDisplayByName", &C::findDisplayByName)
        .method("bindDisplay", &C::bindDisplay)
        .method("addBindDisplay", &C::addBindDisplay)
        .method("removeBindDisplay", &C::removeBindDisplay)
        .method("getBindDisplay", &C::getBindDisplay)
        .method("flushBindDisplay", &C::flushBindDisplay)
        .method("getBindData", &C::getBindData, {{}, -1})
        .method("flushAreaClip", &C::flushAreaClip);
}

Table listMembers() {
    Table table = defineClass<ZClip, ZSprite>("movie.ZClip");
    // A new list function has to be named here as well, or its members stay unknown to callers.
    for (const auto list : {listEvents, listBinding, listGeometry, listPlayback, listLabels, listFrameContent,
                            listDressing, listEffects})
        list(table);
    return table;
}

// Nothing in this file reads the table again; it exists for the work done while it is initialized.
// That happens outside any function call, so whatever the list functions read must be ready by
// then.
const Table kClass = listMembers();

}  // namespace

Value ValueTraits<ZClip::Snapshot>::to(const ZClip::Snapshot& shot) {
    // `img` is filled only when the texture was borrowed from a lone picture, and `isNew` is set
    // when one was drawn for this call. Callers need that to tell a texture still in use by a
    // picture from one made for them. A field added to Snapshot reaches scripts only if it is
    // listed here.
    return Value::record({{"t", shot.t},
                          {"x", shot.x},
                          {"y", shot.y},
                          {"s", shot.s},
                          {"img", shot.img},
                          {"isNew", shot.isNew}});
}

}  // namespace quorin
