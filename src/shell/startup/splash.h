// The window moved to shell/startup/splash_window.h; this name stays while tests include it.
#pragma once
#include "shell/startup/splash_window.h"
