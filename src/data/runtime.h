// The data layer's run state, held by the context (cx.data): the database
// containers this program has open and which one is current, the store's
// header check switch, and the program's end. Everything else the layer
// shares lives in program-wide variables (cx.vars).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // --- the store's consistency check of table headers (off to open a damaged table)
  bool check_header = true;

  // --- the global error handler
  bool handler_on = false;
  // Set by the handler when it asks for the failing statement to run again.
  bool retry = false;

  // --- the end of the program: closes what is open and ends the run. The
  // program installs what ends its event loop; tests install an observer.
  std::function<void()> quit;
  bool ended = false;

 private:
  std::vector<std::unique_ptr<store::Database>> databases_;
  store::Database* current_ = nullptr;
};

// The context's runtime, attached on first use.
Runtime& runtime(Context& cx);

// The end of the program: every table and database closed, the end hook
// called (once), `ended` set.
void end_program(Context& cx);

// Runs `op` once, and again for as long as it fails and the error handler
// asked for the failing statement to run again.
bool run_statement(Context& cx, const std::function<bool()>& op);

// Closes every table of the work areas and every database container.
void close_all(Context& cx);

}  // namespace qel::data
