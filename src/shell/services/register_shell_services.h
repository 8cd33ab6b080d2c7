// Puts every procedure of the shell services into the registry under its
// own name (names ignore letter case), so that the console, qelsh and the
// other subsystems reach them: `? ask_druk("QEL", 4, .T.)`,
// `DO dymo_lab_dr WITH std_lab_etk, m.plik`. Procedures that open a window
// do nothing and give .F. in a program without windows (tools, the console).
#pragma once

namespace qel {
class Registry;
}

namespace qel::shell::services {

void register_shell_services(Registry& r);

}  // namespace qel::shell::services
