/*
 * Declares the sales window's fields as variables by name and reads them back as numbers, texts,
 * dates or flags. declare_fields comes first, since the other routines look the names up in
 * cx.vars. The readers settle the type on each call, so callers need not know how a value was
 * stored. The rights and parameter tests at the end work on plain text variables and keep nothing
 * between calls.
 */
#include "sales/station/fields.h"

#include <utility>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::sales {

namespace {

// Check boxes (ch_) are declared with the numbers, so an unticked box is 0.
constexpr const char* kNumbers[] = {
    "pole_akt",     "pole_stn",    "rab_kl",        "mr_mins",     "mr_mind",     "pole_ktr",
    "pole_nbc",     "pole_bank",   "p_num",         "p_rok",       "pole_rab",    "pole_indeks",
    "pole_ilosc",   "pole_cenas",  "pole_cenas2",   "pole_rab1",   "pole_cenar",  "pole_cenab",
    "pole_vat",     "pole_cenaz",  "pole_cenat",    "pole_kurs",   "pole_cenat2", "pole_stan",
    "pole_stan_dp", "pole_zestaw", "pole_kontr_nr", "ch_unia",     "ch_eksp",     "ch_dew",
    "ch_oo",        "ch_wal",      "ch_used",       "pole_kursu",  "wart_n",      "wart_v",
    "wart_tn",      "wart_tv",     "wart_t",        "pole_brutto", "pole_kg",     "ch_kop",
    "ch_det",       "ch_sort",     "pole_rej_wz",   "pole_druk"};

constexpr const char* kTexts[] = {
    "pole_plik",  "pole_new",      "pole_notref",    "pole_off",      "pole_refc",
    "pole_typ",   "pole_odb1",     "pole_odb2",      "pole_odb3",     "pole_odb4",
    "pole_nip",   "pole_nbc_opis", "pole_odbiera",   "pole_dok",      "pole_forma",
    "pole_uwagi", "p_opis",        "p_dop",          "pole_typc",     "pole_kontr",
    "pole_rej",   "pole_nazwa_1",  "pole_nazwa_2",   "pole_kod_prod", "pole_jedn_miary",
    "pole_pkwiu", "pole_grt",      "pole_waluta",    "lab_tab",       "pole_lok",
    "pole_lok_r", "pole_usluga",   "pole_kontr_kat", "pole_unia",     "pole_zagr",
    "pole_wal",   "pole_tab",      "pole_split",     "lab_typ",       "lab_nr_fak",
    "lab_forma",  "lab_konto",     "lab_vip",        "lab_info",      "lab_marza",
    "lab_off",    "lab_mies",      "lab_razem_il",   "lab_razem_war", "lab_brutto",
    "lab_vat",    "lab_kg",        "lab_cen",        "lab_zest",      "lab_rab",
    "lab_rab1",   "lab_stn",       "pole_zam"};

constexpr const char* kDates[] = {"pole_data",  "pole_datasp", "pole_termin",
                                  "pole_datas", "pole_tabd",   "pole_kontr_dt"};

// A variable that exists keeps its value, so running declare_fields again wipes nothing already
// entered.
void declare_missing(vars::VarStore& v, const char* name, Value initial) {
  if (!v.exists(name)) v.declare(name, std::move(initial));
}

}  // namespace

void declare_fields(Context& cx) {
  vars::VarStore& v = *cx.vars;
  for (const char* n : kNumbers) declare_missing(v, n, Value(0));
  for (const char* n : kTexts) declare_missing(v, n, Value(""));
  for (const char* n : kDates) declare_missing(v, n, Value(Date()));
  declare_missing(v, "akt_stan_f", Value(0));
  declare_missing(v, "pole_typc", Value("D"));
  // The line's contract under the names of its controls too.
  for (auto [alias, target] : {std::pair{"pole_knot", "pole_kontr_kat"},
                               {"pole_knot_nr", "pole_kontr_nr"},
                               {"pole_knot_dt", "pole_kontr_dt"}})
    if (!v.exists(alias)) v.alias(alias, target);
}

// Touches only the fields of the line being entered; the customer, dates and payment stay as they
// are.
void clear_entry(Context& cx) {
  for (const char* n : {"pole_indeks", "pole_ilosc", "pole_cenas", "pole_cenas2", "pole_rab1",
                        "pole_cenar", "pole_cenab", "pole_cenaz", "pole_cenat", "pole_kurs",
                        "pole_cenat2", "pole_stan", "pole_stan_dp", "pole_kontr_nr"})
    fset(cx, n, Value(0));
  for (const char* n :
       {"pole_nazwa_1", "pole_nazwa_2", "pole_kod_prod", "pole_jedn_miary", "pole_pkwiu",
        "pole_waluta", "lab_tab", "pole_lok", "pole_lok_r", "pole_usluga", "pole_kontr_kat"})
    fset(cx, n, Value(""));
  fset(cx, "pole_kontr_dt", Value(Date()));
  // With ch_oo ticked the rate is -2 instead of the one from glob_vat_a, so the box must be set
  // before this runs.
  fset(cx, "pole_vat", Value(fbox(cx, "ch_oo") ? -2.0 : trade::var_num(cx, "glob_vat_a", 23), 0));
}

// A logical value becomes 1 or 0, so a box stored as .T. and one stored as 1 read the same.
double fnum(Context& cx, std::string_view name) {
  const Value v = cx.vars->get(name);
  if (v.is_logical()) return v.logical() ? 1 : 0;
  return v.number();
}

namespace {
// Kept in a slot of the context, so focus_to and take_focus meet without a window being passed
// around.
struct FocusRequest {
  std::string control;
};
}  // namespace

void focus_to(Context& cx, std::string_view control) {
  cx.slot<FocusRequest>().control = std::string(control);
}

std::string take_focus(Context& cx) {
  // Reading also empties the request, so it is delivered once; a second call returns an empty
  // string.
  return std::exchange(cx.slot<FocusRequest>().control, std::string());
}

// A value that is not text gives an empty string, not its digits. Leading blanks stay.
std::string ftxt(Context& cx, std::string_view name) {
  const Value v = cx.vars->get(name);
  return v.is_text() ? text::rtrim(v.text()) : std::string();
}

// A datetime loses its time of day; a value of another type gives the empty date.
Date fdate(Context& cx, std::string_view name) {
  const Value v = cx.vars->get(name);
  if (v.is_date()) return v.date();
  if (v.is_datetime()) return v.datetime().date();
  return Date();
}

bool fbox(Context& cx, std::string_view name) {
  return fnum(cx, name) != 0;
}

void fset(Context& cx, std::string_view name, Value v) {
  cx.vars->set(name, std::move(v));
}

namespace {

// The text is upper-cased, so a right must be asked for with a capital letter. "PEXD" becomes "D":
// D is granted, while P, E and X are not.
std::string rights(Context& cx) {
  std::string s = text::upper(trade::var_text(cx, "has_status"));
  if (s.find("BLOKADA") != std::string::npos) return {};
  // The search restarts from the beginning after each cut, so a PEX formed by joining the remains
  // goes too: "PPEXEX" ends up empty.
  for (size_t p; (p = s.find("PEX")) != std::string::npos;) s.erase(p, 3);
  return s;
}

}  // namespace

bool has_right(Context& cx, char letter) {
  return rights(cx).find(letter) != std::string::npos;
}

// Reads has_status itself because rights() has already cut PEX out.
bool has_pex(Context& cx) {
  const std::string s = text::upper(trade::var_text(cx, "has_status"));
  return s.find("BLOKADA") == std::string::npos && s.find("PEX") != std::string::npos;
}

bool std_flag(Context& cx, int n) {
  const std::string p = trade::var_text(cx, "std_param");
  // The range is tested before the index. With "0100", n = 2 is true, while n = 0 and n = 5 are
  // false.
  return n >= 1 && static_cast<size_t>(n) <= p.size() && p[n - 1] == '1';
}

Date today(Context& cx) {
  return cx.clock().today();
}

bool german(Context& cx) {
  // The comparison is exact: "de" does not count.
  return text::alltrim(trade::var_text(cx, "glob_lang")) == "DE";
}

}  // namespace qel::sales
