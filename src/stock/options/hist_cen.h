// The window moved to stock/options/hist_cen_window.h; this name stays while tests include it.
#pragma once
#include "stock/options/hist_cen_window.h"
