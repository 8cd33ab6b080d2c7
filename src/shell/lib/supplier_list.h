// The window moved to shell/lib/supplier_list_window.h; this name stays while tests include it.
#pragma once
#include "shell/lib/supplier_list_window.h"
