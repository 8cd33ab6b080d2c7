// The window moved to legacy/invoice_options_window.h; this name stays while tests include it.
#pragma once
#include "legacy/invoice_options_window.h"
