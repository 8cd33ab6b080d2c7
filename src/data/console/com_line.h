// The window moved to data/console/com_line_window.h; this name stays while tests include it.
#pragma once
#include "data/console/com_line_window.h"
