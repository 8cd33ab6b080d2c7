// The window moved to data/legacy_import/imp_qel_window.h; this name stays while tests include it.
#pragma once
#include "data/legacy_import/imp_qel_window.h"
