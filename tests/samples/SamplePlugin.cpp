/*
 * Raises the shared visit count itself before handing over to visitCore().
 */
#include "SampleCore.h"

extern "C" int visitTwice() {
    ++quorin::sample::visits();
    return quorin::sample::visitCore();
}
