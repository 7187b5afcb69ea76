#pragma once

namespace quorin::test {

/// Makes a fatal signal print the call stack, with files and lines, before it ends the process.
void printStackOnCrash();

}  // namespace quorin::test
