// The window moved to shell/services/address_list_window.h; this name stays while tests include it.
#pragma once
#include "shell/services/address_list_window.h"
