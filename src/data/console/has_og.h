// The window moved to data/console/has_og_window.h; this name stays while tests include it.
#pragma once
#include "data/console/has_og_window.h"
