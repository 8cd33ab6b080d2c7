/*
 * Ties a fixed table of variable names and captions to the values held in those variables. Readers
 * and writers match values to names purely by position in kTexts, so a list from
 * current_print_texts can be edited and handed back to save_print_texts.
 */
#include "orders/print_texts.h"

#include <array>

#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::orders {

namespace {

// The order is a contract with callers that keep values by index: a moved row would put a text
// under another variable. The digits run from 1 to 9 and then 0, so index 25 is dr_zam_1 and index
// 34 is dr_zam_0.
constexpr std::array<PrintText, 35> kTexts = {{
    {"dr_zam_tyt", "Zamówienie"},
    {"dr_zam_zam", "Zamawiający"},
    {"dr_zam_dst", "Dostawca"},
    {"dr_zam_nip", "Numer NIP"},
    {"dr_zam_dat", "Data"},
    {"dr_zam_str", "Strona"},
    {"dr_zam_lp", "Lp."},
    {"dr_zam_ind", "Indeks towaru"},
    {"dr_zam_naz", "Nazwa i oznaczenie"},
    {"dr_zam_il", "Ilość"},
    {"dr_zam_jm", "Jednostka miary"},
    {"dr_zam_cn", "Cena netto"},
    {"dr_zam_wr", "Wartość netto"},
    {"dr_zam_det", "Wartość w cenach detal."},
    {"dr_zam_razem", "Razem"},
    {"dr_zam_wrs", "Wartość zamówienia słownie"},
    {"dr_zam_uw", "Uwagi"},
    {"dr_zam_podpis", "Podpis zamawiającego"},
    {"dr_zam_src", "Dokument źródłowy"},
    {"dr_zam_dos", "Data dostawy"},
    {"dr_zam_baz", "Baza dostawy"},
    {"dr_zam_spo", "Sposób dostawy"},
    {"dr_zam_pla", "Sposób płatności"},
    {"dr_zam_tel", "Telefon"},
    {"dr_zam_faks", "Faks"},
    {"dr_zam_1", "Jeden"},
    {"dr_zam_2", "Dwa"},
    {"dr_zam_3", "Trzy"},
    {"dr_zam_4", "Cztery"},
    {"dr_zam_5", "Pięć"},
    {"dr_zam_6", "Sześć"},
    {"dr_zam_7", "Siedem"},
    {"dr_zam_8", "Osiem"},
    {"dr_zam_9", "Dziewięć"},
    {"dr_zam_0", "Zero"},
}};

}  // namespace

std::span<const PrintText> print_texts() {
  return kTexts;
}

std::vector<std::string> current_print_texts(Context& cx) {
  std::vector<std::string> out;
  for (const PrintText& t : kTexts) out.push_back(trade::var_text(cx, t.name));
  return out;
}

bool save_print_texts(Context& cx, const std::vector<std::string>& values) {
  // The shorter list sets the limit: three values change the first three variables and leave the
  // other 32 as they are.
  for (size_t i = 0; i < kTexts.size() && i < values.size(); ++i)
    trade::set_var(cx, kTexts[i].name, Value(values[i]));
  // The variables are already set here, so they keep the new values even when the write returns
  // false.
  return shell::settings::write_group(cx, shell::settings::groups::kDrZam);
}

}  // namespace qel::orders
