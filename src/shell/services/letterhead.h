// The window moved to shell/services/letterhead_window.h; this name stays while tests include it.
#pragma once
#include "shell/services/letterhead_window.h"
