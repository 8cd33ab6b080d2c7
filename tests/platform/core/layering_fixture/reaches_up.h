// Stands for a platform file that reached up a layer.
#include "data/runtime.h"
