// The window moved to shell/lib/scratch_window.h; this name stays while tests include it.
#pragma once
#include "shell/lib/scratch_window.h"
