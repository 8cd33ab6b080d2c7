// The window moved to legacy/payments_list_window.h; this name stays while tests include it.
#pragma once
#include "legacy/payments_list_window.h"
