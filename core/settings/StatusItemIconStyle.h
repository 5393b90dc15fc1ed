#pragma once

// The value type lives in the bottom library core/values, which core/icons uses too.
#include "core/values/StatusItemIconStyle.h"
