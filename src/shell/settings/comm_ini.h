// The common initialisation `comm_ini`, run once at start-up when the data
// folder has become current and before the settings groups are loaded:
// application identity and data version, working state, frame geometry from
// SCR.MEM, working date and VAT rates, installation settings, grid colours,
// KONTO.MEM and TAB_KUR.MEM, letter tables, printer values, the caption and
// the category names. The main frame is styled by the window kit from the
// layout returned here.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::shell::settings {

struct Installation;

struct FrameLayout {
  int top = 0, left = 0, height = 0, width = 0;
  int min_height = 0, min_width = 0;
  std::string caption;
};

FrameLayout comm_ini(Context& cx, const Installation& inst);

// The frame geometry from scr_* and min_*: never above 100 from the top or
// left of 20 from the left edge.
FrameLayout frame_layout(const Context& cx);
// "(" ap_name " " ap_ver [" biuro rachunkowe"] ") (" the three lines ")".
std::string comm_ini_caption(const Context& cx);

// Registers `comm_ini` (no arguments) for the interpreter; it reads the
// installation settings from `installation_file` (qel.ini beside the program).
void register_settings(Registry& r, std::filesystem::path installation_file);

}  // namespace qel::shell::settings
