// The adventure level table lives with the play core; the screens read it here.
#pragma once

#include "core/LevelTable.h"
