// The window moved to legacy/correction_reason_window.h; this name stays while tests include it.
#pragma once
#include "legacy/correction_reason_window.h"
