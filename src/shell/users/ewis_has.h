// The window moved to shell/users/ewis_has_window.h; this name stays while tests include it.
#pragma once
#include "shell/users/ewis_has_window.h"
