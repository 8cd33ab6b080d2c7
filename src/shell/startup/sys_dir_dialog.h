// The window moved to shell/startup/sys_dir_window.h; this name stays while tests include it.
#pragma once
#include "shell/startup/sys_dir_window.h"
