// The window moved to shell/users/comm_line_window.h; this name stays while tests include it.
#pragma once
#include "shell/users/comm_line_window.h"
