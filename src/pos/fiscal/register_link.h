// The link to a POSNET PERFEKT fiscal cash register on COM1 or COM2: frames
// ESC "R" body check ESC "\" out, one answer line up to CR back (ESC "R"
// and, to a query "$x", "$X" and its data; "#Z" an error; to a command "#…"
// an error number in characters 7 to 9). Texts travel in Mazovia. The
// procedures work the register operator panel's fields, which without a
// display are public variables of their names (pole_nazwa, lab_stat …).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/error.h"
#include "platform/device/serial_port.h"

namespace qel {
class Context;
}

namespace qel::pos {

// The run's link: the port table (COMn to a device and its line settings),
// the open port and the answer time-out.
struct RegisterLink {
  std::string device_of[3] = {"", "/dev/ttyS0", "/dev/ttyS1"};  // by port number 1, 2
  device::SerialSettings settings{};
  int answer_timeout_ms = 1000;
  // The port's own failures: the link says what went wrong in its messages.
  ErrorSink port_errors;
  std::unique_ptr<device::SerialPort> port;
};
RegisterLink& register_link(Context& cx);

inline constexpr int kMostPlu = 3000;

// One frame as the register receives it.
std::string register_frame(const std::string& body);

bool open_com(Context& cx, int nrc);
void close_com(Context& cx);
// The accepted answer to one frame, or "".
std::string send_line(Context& cx, const std::string& body, int transmissions = 5);

void init_sc_fisk(Context& cx);
bool check_dr_fisk(Context& cx, int nrc);
bool pok_next_fisk(Context& cx, int nrc, double plu);
bool upd_rekt_fisk(Context& cx, int nrc);
bool del_rekt_fisk(Context& cx, int nrc);
bool upd_rekk_fisk(Context& cx, int nrc);
bool get_spr(Context& cx, int nrc);

// Parses a PLU answer ("$B") into the panel; false when it is none.
bool reco_tow(Context& cx, const std::string& answer);
bool pob_tow(Context& cx, double plu);
bool wys_tow(Context& cx);

// The register letter of a rate by pole_stv1 … pole_stv7 (a negative rate:
// the exempt one, 100); "" when the register has no such rate.
std::string vat_lit(Context& cx, int rate);
// The rate of a register letter (100 gives -1, 101 gives -2); nullopt for a
// letter outside A … G.
std::optional<int> lit_vat(Context& cx, const std::string& letter);

// pos_perf: the panel for a user with right A or K.
void pos_perf(Context& cx);

}  // namespace qel::pos
