// The window moved to pos/counter/lada_rej_window.h; this name stays while tests include it.
#pragma once
#include "pos/counter/lada_rej_window.h"
