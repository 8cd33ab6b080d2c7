// The data layer's run state, held in a slot of the context: the database
// containers this program has open and which one is current, the store's
// header check switch, the error handler's state, the maintenance's index
// pass and progress line, and the program's end. Everything else the layer
// shares lives in program-wide variables (cx.vars).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"

namespace qel {
class Context;
namespace store {
class Database;
}
}  // namespace qel

namespace qel::data {

class Runtime {
 public:
  Runtime();
  ~Runtime();

  // --- database containers (".dbc" paths, compared without regard to case)
  store::Database* find_database(const std::filesystem::path& dbc) const;
  store::Database* current_database() const { return current_; }
  // Keeps an opened container and makes it current.
  store::Database* keep_database(std::unique_ptr<store::Database> db);
  void set_current(store::Database* db) { current_ = db; }
  void close_database(const std::filesystem::path& dbc);
  void close_databases();
  // Whether the current container catalogues a table (upper-case name). The
  // names are read once per container and kept up to date through
  // note_catalogued by the maintenance that adds and removes tables, since
  // reading the catalogue is a scan of the whole container.
  bool catalogued(const std::string& name);
  void note_catalogued(const std::string& name, bool in);

  // --- the store's consistency check of table headers (off to open a damaged table)
  bool check_header = true;

  // --- the global error handler
  bool handler_on = false;
  // Set by the handler when it asks for the failing statement to run again.
  bool retry = false;
  // Statements of this layer under way (run_statement), and what the handler
  // leaves to be done once the outermost one has returned: a table that
  // failed to open is still held by the failing command while it reports.
  int statements = 0;
  std::function<void()> after_statement;

  // --- the index pass under way (mode "E" or "C", folder)
  std::string index_mode;
  std::string index_folder;

  // --- the one progress line of the maintenance (shown as a notice)
  ui::Notice line;

  // --- the general password: where a clear line_haslo, once accepted, is kept
  // as its hash (the installation file); without it only the variable changes
  std::function<void(const std::string& hash)> keep_admin_hash;

  // --- the end of the program: closes what is open and ends the run. The
  // program installs what ends its event loop; tests install an observer.
  std::function<void()> quit;
  bool ended = false;

 private:
  std::vector<std::unique_ptr<store::Database>> databases_;
  store::Database* current_ = nullptr;
  store::Database* names_of_ = nullptr;
  std::set<std::string> names_;
};

// The context's runtime, attached on first use.
Runtime& runtime(Context& cx);

// The end of the program: every table and database closed, the end hook
// called (once), `ended` set.
void end_program(Context& cx);
// The same from inside the error handler: the failing operation is still
// under way, so nothing is closed here; the end hook closes what is open
// once the operation has returned.
void end_from_handler(Context& cx);

// Runs `op` once, and again for as long as it fails and the error handler
// asked for the failing statement to run again.
bool run_statement(Context& cx, const std::function<bool()>& op);

// Waits `ms` on the context's clock (a test clock just moves on).
void pause(Context& cx, int ms);

// Shows `text` on the progress line in place of what it showed; "" clears it.
void show_line(Context& cx, const std::string& text);

// Closes every table of the work areas and every database container.
void close_all(Context& cx);

}  // namespace qel::data
