// The window moved to shell/users/tak_nie_window.h; this name stays while tests include it.
#pragma once
#include "shell/users/tak_nie_window.h"
