// The serial-port test of the library: whether a port can be opened, with
// the operating system's error number and text when it cannot.
#pragma once
#include <string>
#include <string_view>

namespace qel::shell::lib {

// decl: the original declared the system functions the two below call; here
// they need nothing declared, so it only answers true.
bool decl();

// TestPort(port): the port by its Windows name ("COM1") or its device file;
// "Ok", or "Error " + the system's error number + ". " +
// GetErrorMessage of it. The port is opened read-write, not shared, only when
// it exists, and closed again; nothing runs a shell or another program.
std::string test_port(std::string_view port);

// GetErrorMessage(number): the system's text of the number without line
// ends; "[]" when the system has none.
std::string get_error_message(int number);

}  // namespace qel::shell::lib
