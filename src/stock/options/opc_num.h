// The window moved to stock/options/opc_num_window.h; this name stays while tests include it.
#pragma once
#include "stock/options/opc_num_window.h"
