// The small windows of the contractor files, and their registration: the
// zone dictionary get_stf, the file-location settings par_cent and the
// import imp_ktr, each opened modal by its name.
#pragma once
#include "contractors/pickers/get_stf_window.h"
#include "contractors/pickers/imp_ktr_window.h"
#include "contractors/pickers/par_cent_window.h"

namespace qel {
class Registry;
}  // namespace qel

namespace qel::contractors {

void register_small_windows(Registry& r);

}  // namespace qel::contractors
