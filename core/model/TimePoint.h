#pragma once

// The value type lives in the bottom library core/values, which the event store uses too.
#include "core/values/TimePoint.h"
