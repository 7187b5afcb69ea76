#pragma once

// The game's rules: the whole of `GameUtil`, for code that needs several sides of it.

#include "logic/rules/Conditions.h"
#include "logic/rules/FormPost.h"
#include "logic/rules/Payment.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/Scenes.h"
#include "logic/rules/Skills.h"
#include "logic/rules/StageHooks.h"
#include "logic/rules/UIState.h"
