// The window moved to pos/cashdesk/kasa_kpw_window.h; this name stays while tests include it.
#pragma once
#include "pos/cashdesk/kasa_kpw_window.h"
