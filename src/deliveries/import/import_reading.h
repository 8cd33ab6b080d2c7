// Reading a transaction import file into the import's working data: the
// values of its header, the lines in TMP_S and the VAT summary in TMP_SPR,
// with its contractor, goods, service texts and vehicle matched or created,
// a sales file's goods lines tested against the book stock and the rate of
// its currency found. A reading log says what each line gave.
//
// Records created here are made under their table's lock (a goods index,
// a contractor code, a text item, a vehicle position taken once). When no
// goods index or text item is free the reading stops with a message.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportValues {
  std::string pole_frm, pole_plk;
  double pole_size = 0;
  Date df_s, tr_s;
  std::string ft_s;
  double fr_s = 0;
  double kod_s = 0;
  std::string wl_s = "PLN";
  double pole_kurs = 1;
  std::string pole_tab;
  Date pole_tab_data;
  std::string rate_info;  // red in the window when not empty
  double br_s = 0;
  std::string ktr_kod, ktr_nazwa, nazwa[4], nip;
  std::string customs_doc;
  Date customs_date;
  std::string services;  // the services box
  bool ok_rej = true;
  bool stock_notice = false;  // "stan magazynu uniemożliwia rejestrację"
  bool stopped = false;       // the reading ended early (told why)
  std::vector<std::string> log;
};

// Whether `kind` is a sales file (IAP, SMP).
bool is_sales_kind(const std::string& kind);

// Reads `bytes` of a file of `kind` (file number `plk`); `mode` "I" or "S"
// names the make of a new vehicle. Creates AK_TMP, TMP_S and TMP_SPR anew.
ImportValues read_transaction(Context& cx, const std::string& kind, const std::string& plk,
                              std::string_view bytes, const std::string& mode);

// A CUSTOMS value cut at the first valid date after 1410.07.15 and not after `today`.
void split_customs(const std::string& value, Date today, std::string& doc, Date& date);
// A VIN as the vehicle table takes it: 17 of A-H, J-N, P, R-Z, 0-9.
bool valid_vin(const std::string& vin);

}  // namespace qel::deliveries
