// The window moved to shell/services/printer_settings_window.h; this name stays while tests include
// it.
#pragma once
#include "shell/services/printer_settings_window.h"
