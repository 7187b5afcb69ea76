#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The camera's scanner for the QR code of another device's debug server.
class QRCodeSearch : public Object {
public:
    /// Opens the scanner; `onFound` takes the text read, and without one the debug client connects to it.
    static void show(const Function& onFound = {});
};

}  // namespace quorin
