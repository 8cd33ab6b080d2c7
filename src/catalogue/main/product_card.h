// The window moved to catalogue/main/product_card_window.h; this name stays while tests include it.
#pragma once
#include "catalogue/main/product_card_window.h"
