// The KEB record: the 41-field exchange record of the contract partner, one
// line of "|"-separated values in Windows-1250. A value may stand in double
// quotes; a text longer than its field is cut to the field's width; missing
// trailing fields are empty. Numbers are plain decimals with a point, dates
// YYYYMMDD; codes (contractor, goods index, contract number) are whole
// numbers, never negative.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"

namespace qel::trade {

enum class Keb {
  nr_zam,
  anu,
  ant,
  data_zam,
  data_real,
  zam_baza,
  zam_spos,
  zam_plat,
  zam_gwar,
  zam_inne,
  zam_koment,
  zam_format,
  zam_typ,
  kontrahent,
  ktr_typ,
  ktr_skrot,
  ktr_nazwa,
  ktr_miasto,
  ktr_adres,
  ktr_nip,
  indeks,
  ind_typ,
  kod_prod,
  nazwa,
  nazwa_brd,
  jedn_miary,
  vat,
  taryfa,
  ilosc,
  cenar,
  waluta_r,
  cena_tr,
  waluta_tr,
  cenas,
  waluta_s,
  kontr_dt,
  kontr_kat,
  kontr_nr,
  fakt_nr,
  fakt_dt,
  fakt_ds
};
constexpr size_t kKebFields = 41;

struct KebRecord {
  std::array<std::string, kKebFields> text{};  // text fields, cut to width (UTF-8)
  std::array<double, kKebFields> number{};     // number fields
  std::array<Date, kKebFields> date{};         // date fields

  const std::string& t(Keb f) const { return text[static_cast<size_t>(f)]; }
  double n(Keb f) const { return number[static_cast<size_t>(f)]; }
  Date d(Keb f) const { return date[static_cast<size_t>(f)]; }
};

// One line (UTF-8) read as a record; nullopt when it has more than 41
// values, or a number, code or date that is none or does not fit its field.
std::optional<KebRecord> parse_keb_record(std::string_view line);
// The same into `into`, its texts' room used again (a file's records read
// one after another); false when nullopt would be given, `into` then
// holding no record.
bool parse_keb_record(std::string_view line, KebRecord& into);

// Why the line is no whole order record, "" when it is: besides what
// parse_keb_record refuses, a record that ends before `waluta_s` (the last
// field an order line is made of: only the contract and invoice fields may
// be missing) or, when `need_contractor`, names no contractor.
std::string keb_order_fault(std::string_view line, bool need_contractor = true);
// The record of a line that is a whole order record, else nullopt and in
// `why` what keb_order_fault says.
std::optional<KebRecord> read_keb_order(std::string_view line, std::string& why,
                                        bool need_contractor = true);

// What the check of a file needs of a whole order record, read without
// keeping its texts: the contractor's code, and whether the record names
// the contractor (its goods name or the contractor's town not blank).
struct KebOrderCheck {
  double kontrahent = 0;
  bool names_contractor = false;
};
// nullopt, with `why`, where read_keb_order gives nullopt.
std::optional<KebOrderCheck> check_keb_order(std::string_view line, std::string& why,
                                             bool need_contractor = true);

// Characters a KEB line may hold: every field whole and quoted takes 1084;
// texts longer than their fields are cut, so only far beyond is damage.
inline constexpr size_t kKebMaxLine = 4096;

}  // namespace qel::trade
