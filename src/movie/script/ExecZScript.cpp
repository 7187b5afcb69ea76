#include "movie/script/ExecZScript.h"

#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

void ExecZScript::construct(const Ref<DisplayObject>& zmc) {
    notBuilt("ExecZScript::construct");
    if (const auto clip = zmc.as<ZClip>(); clip && clip->zobj.isAbsent()) clip->zobj = Value::record();
}

void ExecZScript::exeScript(std::string_view, int) {
    notBuilt("ExecZScript::exeScript");
}

void ExecZScript::frameComplete(int) {
    notBuilt("ExecZScript::frameComplete");
}

}  // namespace quorin
