// Where the customer, supplier and employee files come from (KART_CEN.MEM,
// the cent_* group), as par_cent shows and saves the choice: option 1 the
// own files ("QEL - lokalna", or "YOP" for employees), option 2 "XOT", each
// with its folder.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::contractors {

struct FileSettings {
  int customers = 1, suppliers = 1, staff = 1;  // the options
  std::string customers_folder, suppliers_folder, staff_folder;
};

// KART_CEN.MEM restored, then the options as the window opens on them.
FileSettings read_file_settings(Context& cx);
// The cent_* variables from the options, saved to KART_CEN.MEM.
bool save_file_settings(Context& cx, const FileSettings& f);

}  // namespace qel::contractors
