// Loading and writing settings groups (the rules of every group):
// - reading sets every variable the file holds (also ones the group does not
//   declare) and leaves the others as they are; it never writes the file;
// - writing saves every variable matching the group's pattern at that moment,
//   replacing the file as a whole;
// - at start-up a group is declared with its defaults and then read from its
//   folders in turn, a read-or-create reading writing the defaults when no
//   folder holds the file. A file that exists is never updated at start-up.
// A file that cannot be read or written is reported through the context's
// error handler (by the variable store) and the defaults stay in force.
#pragma once
#include <string_view>

#include "shell/settings/group.h"

namespace qel::shell::settings {

// PUBLIC the group's variables with their defaults (table, then computed ones).
void declare_group(Context& cx, const Group& g);
// Start-up loading: declare, follow the readings, complete. True when a file was read.
bool load_group(Context& cx, const Group& g);
// Loads every group the start-up loads at `step` (Part of the start-up sequence), in order.
void load_step(Context& cx, int step);
// Every group of the catalogue in load order (what a whole start-up loads).
void load_catalogue(Context& cx);

// A settings window's reading of the data folder's file again (RESTORE … ADDITIVE).
bool read_group(Context& cx, const Group& g);
// A settings window's writing of the group, to the data folder's file unless told otherwise.
bool write_group(Context& cx, const Group& g, Folder where = Folder::Data);

// A login: the logged-in user's copies of FISK.MEM, PEX.MEM and LOGO.MEM are
// read over what is in force (nothing goes back to the data folder's values
// first), then the letterhead lines are set again.
void read_user_copies(Context& cx);

// Marker files (CDB.MEM, LANG.GER, M<n>.MEM): only their existence in the data folder counts.
bool marker_exists(const Context& cx, std::string_view file);

}  // namespace qel::shell::settings
