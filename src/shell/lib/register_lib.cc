#include "shell/lib/register_lib.h"

namespace qel::shell::lib {

void register_shell_lib(Registry& r) {
  register_text_functions(r);
  register_date_functions(r);
  register_print_functions(r);
  register_lookup_functions(r);
  register_file_functions(r);
}

}  // namespace qel::shell::lib
