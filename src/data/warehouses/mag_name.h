// The window moved to data/warehouses/mag_name_window.h; this name stays while tests include it.
#pragma once
#include "data/warehouses/mag_name_window.h"
