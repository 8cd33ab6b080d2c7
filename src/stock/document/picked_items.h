// The window moved to stock/document/picked_items_window.h; this name stays while tests include it.
#pragma once
#include "stock/document/picked_items_window.h"
