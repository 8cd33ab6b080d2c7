// The records the work-order pickers write and look up: main orders in
// ZLC_ZEMB (ZLT) and work orders in ZLC_QORV (ZLW), the customer's name, and
// the picker results. A new record's entry number is the highest plus one,
// read and appended under the table's file lock, so that two stations
// saving at once never share one.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::production {

inline constexpr double kLastEntryNumber = 999999;  // six digits in the key

struct MainOrderForm {
  std::string zlec_zemb;
  Date z_dnia;
  Date data;
  std::string opis;
  std::string umowa;
};

struct MainOrderSave {
  double num_ewid = 0;   // 0: nothing written (a blank number, no table or lock)
  bool used_up = false;  // every entry number up to 999999 taken
};

MainOrderSave save_main_order(Context& cx, const MainOrderForm& f);

struct WorkOrderForm {
  uint32_t rekord = 0;  // the row corrected; 0 for a new work order
  std::string zlec_qorv;
  Date z_dnia;
  Date data;  // written for a new work order only
  std::string opis;
  double num_zemb = 0;
  double odbiorca = 0;
  std::string kontr_kat;
};

struct WorkOrderSave {
  bool written = false;
  bool no_date = false;  // "Data" was empty
  bool used_up = false;  // every entry number up to 999999 taken
  double num_ewid = 0;
};

// New or corrected work order; the link's dat_zemb is the entry date of the
// main order found by num_zemb (the lookups seek by entry number and date).
WorkOrderSave save_work_order(Context& cx, const WorkOrderForm& f);

struct MainOrderRef {
  bool found = false;
  double num_ewid = 0;
  std::string zlec_zemb;
  Date z_dnia;
  Date data;
  std::string opis;
  std::string umowa;
};

// The first main order whose key begins with STR(num,6).
MainOrderRef main_order_by_number(Context& cx, double num);
// The main order of entry number and entry date (the whole key).
MainOrderRef main_order_by_key(Context& cx, double num, Date data);

// nazwa_1 and nazwa_2 of customer `code`, each trimmed, joined by a blank.
std::string customer_name(Context& cx, double code);

// The refusal when the six digits of the entry number are used up.
inline constexpr const char* kNumbersUsedUp =
    "Nie założyłem - wszystkie numery ewidencyjne (do 999999) są już zajęte";

// The picker's answer: glob_odb, glob_nazwa_1, glob_data, the other
// contractor results emptied.
void write_choice(Context& cx, double num_ewid, const std::string& number, Date data);

}  // namespace qel::production

namespace qel::production {

// A date box's text: YYYY.MM.DD, or empty for the empty date; and back
// (blank or unreadable text: the empty date).
std::string date_box_text(Date d);
Date date_box_value(const std::string& text);

}  // namespace qel::production
