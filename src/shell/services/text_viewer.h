// The window moved to shell/services/text_viewer_window.h; this name stays while tests include it.
#pragma once
#include "shell/services/text_viewer_window.h"
