#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to capturing.
class ShoufuNGLogic : public EventDispatcher {
public:
    static Ref<ShoufuNGLogic> instance;
    static Ref<ShoufuNGLogic> getInstance();

    Value show();
};

}  // namespace quorin
