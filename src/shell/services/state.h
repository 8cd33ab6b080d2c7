// The run state of the shell services, held in a slot of the context:
// the outside programs they start (lp for raw jobs, the mail program, the
// label program), the printers of this workstation, the port table, the
// text printout under way between sprawdz_druk and stop_druk, and the FTP
// connection the last listing published. The program takes the real
// runner and Qt's printer list; a test puts stand-ins here.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/port_names.h"
#include "platform/device/printers.h"
#include "platform/device/programs.h"
#include "platform/device/raw_output.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

class FtpConnection;

// Where the lines of a text printout go.
enum class PrintTarget { None, File, Queue, Port };

struct PrintJob {
  PrintTarget target = PrintTarget::None;
  std::unique_ptr<device::RawOutput> out;
  std::filesystem::path file;  // RAPORT.TXT of a printout to file
  std::string queue;           // the queue of a raw job
  size_t column = 0;           // characters on the current line (dr_liczba)
};

class State {
 public:
  explicit State(Context& cx);

  std::shared_ptr<device::ProgramRunner> programs;
  std::shared_ptr<device::PrinterList> printers;
  device::PortMap ports;
  std::string lp_program = "lp";
  std::string mail_program = "xdg-email";
  int mail_timeout_ms = 120000;
  int label_timeout_ms = 0;  // the label run waits for its program to end

  PrintJob job;

  // Shows a text file in the program's own viewer (RAPORT.TXT after a
  // printout to file); the default opens the viewer window when the program
  // has its windows, a test records the call instead.
  std::function<void(const std::filesystem::path&)> show_text_file;

  // osession: the connection of the listing object created last (downloads uses it).
  std::shared_ptr<FtpConnection> ftp_session;
};

// The context's services state, attached on first use.
State& state(Context& cx);

}  // namespace qel::shell::services
