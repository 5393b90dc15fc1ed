#include "platform/statusbar/StatusItem.h"
