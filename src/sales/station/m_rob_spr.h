// The window moved to sales/station/m_rob_spr_window.h; this name stays while tests include it.
#pragma once
#include "sales/station/m_rob_spr_window.h"
