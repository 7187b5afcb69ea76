#pragma once

#include <string_view>
#include <vector>

#include "runtime/Function.h"

/// Reads whole local files, at once or in the background. The engine reaches these functions through the
/// hooks of the same names in `Util`.
namespace quorin::AirLoadFile {

/// The most background reads in flight; further paths wait.
inline constexpr int SYNC_MAX_NUM = 10;

/// Null for a missing file; one that cannot be read throws.
Ref<Bytes> getFileByteArray(std::string_view filePath);

/// Despite its name, reads in the background and later calls `getRet(bytes, arga...)`, with null bytes if the
/// read failed. All who wait for a path share one read and one buffer. False, and no call, for a missing
/// file.
bool getFileByteArraySync(std::string_view filePath, const Function& getRet, std::vector<Value> arga = {});

/// Abandons every background read, running or waiting. None of their callbacks is called.
void cancelSyncLoad();

}  // namespace quorin::AirLoadFile
