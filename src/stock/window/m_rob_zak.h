// The window moved to stock/window/m_rob_zak_window.h; this name stays while tests include it.
#pragma once
#include "stock/window/m_rob_zak_window.h"
