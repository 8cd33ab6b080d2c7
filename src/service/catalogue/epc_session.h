// The parts catalogue by vehicle (ewis_epc) without its window: the call of
// the catalogue client, the waiting for its answer or an XFR list of the
// vehicle in the download folder, the list E_TMP priced against the chosen
// warehouse, its row commands and the save for the caller.
//
// Safe forms: the client starts only for a VIN of 17 letters and digits;
// its answers come into a folder only the user may enter (0700), stale
// answer files are removed before the call and only XFR lists new since the
// call are read. The idle time-out closes the window only while it waits
// for a list, never over one.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr const char* kEpcList = "E_TMP";
inline constexpr int kEpcListArea = 31220;
inline constexpr int kEpcIdleSeconds = 600;

struct EpcArgs {
  std::string kind = "VUD";  // "VUD", "FV" or "ZMO"
  double pozycja = 0, zlecenie = 0;
  std::string typ_ceny = "D";
  double rabat = 0;
  std::string typ_zlec;
  std::string vin;  // for "FV" and "ZMO"
};
EpcArgs epc_args(const std::vector<Value>& a);

// A price type as the window takes it: one of "DH1234567890", else "D".
std::string epc_price_type(const std::string& t);

class EpcSession {
 public:
  EpcSession(Context& cx, EpcArgs args);

  const EpcArgs& args() const { return args_; }
  const std::string& vin() const { return vin_; }
  // Warehouses whose database exists, at most ten.
  const std::vector<int>& warehouses() const { return warehouses_; }
  int warehouse() const { return warehouse_; }
  double rate() const { return rate_; }
  std::string caption() const;
  // The window's warehouse made current (open_mag), the list priced again.
  bool choose_warehouse(int n);

  enum class Start { Started, NoFolder, BadVin, NotStarted };
  // The first activation: the folder, the stale files, the client.
  Start start();
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& result_file() const { return result_; }
  const std::filesystem::path& error_file() const { return error_; }
  std::vector<std::string> command() const;

  enum class Tick { Waiting, Loaded, TimedOut };
  // Once a second: the idle time, the answer, the error file, XFR lists.
  Tick tick();
  // Moving over the window, a click on the countdown, the rename button.
  void touch();
  double elapsed() const;
  const std::string& status() const { return status_; }

  bool has_list() const { return loaded_; }
  int file_lines() const { return file_lines_; }
  void load(const std::filesystem::path& file);
  void price();
  double net() const { return net_; }
  double gross() const { return gross_; }

  std::string price_type() const { return price_type_; }
  void set_price_type(const std::string& t);
  char order_kind = 'S';
  bool temporary = false;
  std::string damage;

  void remove_current();
  void remove_taken();
  void rename_current(const std::string& nazwa);
  // "Zapisz": false (nothing written, the window stays) without a list or
  // for "ZMO" without IMPT.
  bool save();
  // "otwórz w Notatniku": doks\z_<order>.txt written anew.
  std::filesystem::path write_text_list();

 private:
  std::string order_digits() const;
  void list_cursor();
  std::map<std::string, std::filesystem::file_time_type> download_lists() const;

  Context& cx_;
  EpcArgs args_;
  std::string vin_;
  std::string price_type_;
  std::vector<int> warehouses_;
  int warehouse_ = 1;
  double rate_ = 0;
  std::filesystem::path folder_, result_, error_;
  std::map<std::string, std::filesystem::file_time_type> seen_lists_;
  bool started_ = false, loaded_ = false;
  int file_lines_ = 0;
  double counted_from_ = 0;  // seconds of the clock
  std::string status_;
  double net_ = 0, gross_ = 0;
};

}  // namespace qel::service
