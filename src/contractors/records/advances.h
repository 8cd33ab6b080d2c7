// A customer's advance payments (WPLATY, alias WPL, contractor kind "O"):
// listed with their status texts, registered in złoty or a currency at the
// average rate of the day, deleted while unconfirmed ("BLK"), the status
// stepped and the advance-invoice data corrected by an administrator. Used
// by the card's advances page and by zal_odb.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::contractors {

struct Advance {
  Date data, f_zal_dt, data_dok;
  double kwota = 0, kwota_dew = 0, kurs = 0, vat = 0;
  std::string waluta, vat_spec, opis, status, f_zal_op;
  double f_zal_nr = 0, f_zal_rk = 0, f_zal_vat = 0, f_zal_proc = 0;
  double magazyn = 0, faktura = 0, rok = 0;
  uint32_t rekord = 0;
};

// A currency advance: a currency other than empty, "PLN", "ZLP" and "ZL".
bool is_currency_advance(const std::string& waluta);
// "niepotwierdzona", "gotowa do rozliczenia", "zwrócona", "rozliczona", "???".
std::string advance_status_name(const std::string& status);
// The list's "Info": "zaliczka walutowa: 100.00 EUR" for a currency advance.
std::string advance_info(const Advance& a);
// The status box of the page, with the advance invoice and the settling one.
std::string advance_status_line(const Advance& a);
// The next status of the circle BLK, NEW, ZWR, OLD and the question's words.
std::string next_advance_status(const std::string& status);
std::string advance_step_text(const std::string& status);

// The customer's advances with a status, in tag 2 order.
std::vector<Advance> customer_advances(Context& cx, double customer);

struct NewAdvance {
  Date data;
  double kwota = 0;      // złoty
  double kwota_dew = 0;  // currency amount
  std::string waluta = "PLN";
  std::string opis = "Zaliczka na zakup towarów";
  bool in_currency = false, vat_zero = false;
};

// Registers an advance ("BLK"). Returns "" or the refusal: the message and
// after a '|' its title, as shown.
std::string register_advance(Context& cx, double customer, const NewAdvance& a);
// zal_odb's registration: the amount in the typed currency, converted at
// today's rate unless it is "PLN" or "ZLP" (stored "PLN"); no VAT fields.
// A currency without a rate is refused as in register_advance.
std::string register_order_advance(Context& cx, double customer, Date data, double amount,
                                   const std::string& waluta, const std::string& opis);
// Deletes the advance when it is still "BLK"; false otherwise.
bool delete_advance(Context& cx, uint32_t rekord);
// Writes fields of a stored advance (status, advance-invoice data).
bool update_advance(Context& cx, uint32_t rekord, const trade::Fields& f);

}  // namespace qel::contractors
