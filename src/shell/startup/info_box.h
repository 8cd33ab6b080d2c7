// The window moved to shell/startup/info_box_window.h; this name stays while tests include it.
#pragma once
#include "shell/startup/info_box_window.h"
