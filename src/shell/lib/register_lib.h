// Puts every function and procedure of the common library into the
// registry under its own name, so that the console, qelsh and expressions
// of grid columns reach them (`? cnv_nip("pl 123-456-78-90")`). Arguments
// arrive as the language passes them; missing ones take each function's
// default, and an argument of another kind counts as that kind's blank.
#pragma once

namespace qel {
class Registry;
}

namespace qel::shell::lib {

void register_shell_lib(Registry& r);

// The groups register_shell_lib is made of.
void register_text_functions(Registry& r);    // text, keys, numbers, code pages
void register_date_functions(Registry& r);    // dates, times, small procedures
void register_print_functions(Registry& r);   // words, fiscal sum, barcodes, VAT footer
void register_lookup_functions(Registry& r);  // substitutes, lookups, accounts, categories
void register_file_functions(Registry& r);    // checksums, scramble, files, ports, windows

}  // namespace qel::shell::lib
