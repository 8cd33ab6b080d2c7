// The sales stations of a warehouse: 40 rows of STN (typ "S"), each with
// its work files MAG_nn\DOKS\FA<code>.DBF (the lines, alias FAK, area 202),
// BF<code>.DBF (a spare buffer, BUF, 203) and MF<code>.DBF (the header,
// MFK, 204), opened exclusively while a window holds the station.
//
// Locks: the exclusive opening of the work files is the only guard between
// workstations (the store's locks die with a crashed holder, so the next
// workstation takes the station over); the taken flag `wolne` only colours
// the buttons and asks. A station is rebuilt with its row re-read under the
// row's record lock, so two workstations never give it two codes; the code
// is claimed by creating its line file exclusively (trade/posting/work_code.h), so
// stations set up in one second never share files; a missing row is
// appended under STN's file lock, so stations opened together make one.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// Button colours of the colouring pass.
inline constexpr uint32_t kGreen = 0x00FF00, kRed = 0xFF0000, kBlue = 0x0000FF,
                          kLightBlue = 0x007FFF, kGrey = 0xE0DFE3;

struct StationPage {
  int first = 1;  // 1 or 21: the station the first button stands for
  std::array<uint32_t, 20> colour{};
};
StationPage& station_page(Context& cx);

// The file of a station's work file kind ("FA", "BF", "MF") and code, in
// the window's warehouse.
std::filesystem::path work_file(Context& cx, const std::string& kind, const std::string& code);

// Makes the STN row of station n of the window's warehouse current,
// appending it when missing; false when STN is not open.
bool station_row(Context& cx, int n);
// One field of that row written, the row let go.
void mark_station(Context& cx, int n, const char* field, const char* value);

// Opens station n (its files rebuilt when incomplete); true when it is held.
bool open_stn(Context& cx, int n);
// Chooses station n from its button: leaves the one held, opens n.
void pole_stn(Context& cx, int n);
// Colours the 20 buttons of the page shown.
void pole_check(Context& cx);
// "<>": the other page of buttons.
void switch_page(Context& cx);
// Logout: the station freed, the templates open again.
void bt_logout(Context& cx);
// The window's closing: the work areas closed, the station freed.
void release_station(Context& cx);
// The templates FAKTURA and BUFOR shared in areas 202 and 203.
bool open_templates(Context& cx);

}  // namespace qel::sales
