/*
 * Gives the header variables of a new document their start values, so that entry, saving and
 * printing find them declared with the expected type. init_mag and init_spr each write a fixed
 * list and then clear the totals through zero_totals; init_vat sets the rate switches and lets a
 * saved file override them. All of them write straight through cx.vars, which must exist before
 * any is called. Calling one again overwrites what the user has entered.
 */
#include "trade/documents/header_sets.h"

#include <string>

#include "platform/core/context.h"
#include "platform/core/value.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"

namespace qel::trade {
namespace {

// One variable and its start value; the type of the value becomes the type of the variable.
struct Start {
  const char* name;
  Value value;
};

void assign(Context& cx, std::initializer_list<Start> list) {
  for (const Start& s : list) cx.vars->set(s.name, s.value);
}

// Totals and per-rate variables of a set ("mm_" or "ff_").
void zero_totals(Context& cx, const std::string& p) {
  for (const char* t : {"brutto", "netto", "vat"}) cx.vars->set(p + t, Value(0));
  // Names are joined from prefix, letter and rate: "mm_" gives mm_r23 and mm_rzw. The "v"
  // variables exist for taxed rates only, so there is no mm_v0 or mm_vzw.
  for (std::string_view r : kRateSuffixes) cx.vars->set(p + "r" + std::string(r), Value(0));
  for (int r : kTaxedRates) cx.vars->set(p + "v" + std::to_string(r), Value(0));
}

// An empty value that is still a date, so that readers testing for a date, such as field_value,
// accept the variable before it is filled.
const Value kEmptyDate{Date()};

}  // namespace

void init_mag(Context& cx) {
  // mm_dop is the one entry taken from a setting, pex_cent_dop, which must be loaded beforehand.
  // The currency starts as PLN with both rates at 1, so multiplying by a rate changes nothing.
  assign(cx, {{"mm_rodzaj", ""},
              {"mm_rejestr", true},
              {"mm_fix", true},
              {"mm_data", kEmptyDate},
              {"mm_data_dok", kEmptyDate},
              {"mm_dok", ""},
              {"mm_numer", 0},
              {"mm_litera", "QEL"},
              {"mm_dop", Value(var_text(cx, "pex_cent_dop"))},
              {"mm_termin", kEmptyDate},
              {"mm_forma", ""},
              {"mm_wydruk", true},
              {"mm_ktr", 0},
              {"mm_ktr_1", ""},
              {"mm_ktr_2", ""},
              {"mm_ktr_3", ""},
              {"mm_ktr_4", ""},
              {"mm_nip", ""},
              {"mm_waluta", "PLN"},
              {"mm_kurs", 1},
              {"mm_kurs2", 1},
              {"mm_tab", ""},
              {"mm_tab2", ""},
              {"mm_tabd", kEmptyDate},
              {"mm_tabd2", kEmptyDate},
              {"mm_unia", ""},
              {"mm_unia_nr", 0},
              {"mm_unia_rk", 0},
              {"mm_uw1", ""},
              {"mm_uw2", ""},
              {"mm_uw3", ""},
              {"mm_uw4", ""},
              {"mm_uwagi", ""},
              {"mm_system", ""},
              {"mm_koszt", 0},
              {"mm_koszt_dew", 0},
              {"mm_dnf", "N"},
              {"mm_prod", ""},
              {"mm_nyf", ""},
              {"mm_nettop", 0},
              {"mm_nettot", 0}});
  zero_totals(cx, "mm_");
}

void init_spr(Context& cx) {
  assign(cx, {{"ff_typ", "V"},
              {"ff_rodzaj", ""},
              {"ff_rejestr", true},
              {"ff_fix", true},
              {"ff_data", kEmptyDate},
              {"ff_datas", kEmptyDate},
              {"ff_data_dok", kEmptyDate},
              {"ff_rok", 0},
              {"ff_zam", ""},
              {"ff_dok", ""},
              {"ff_numer", 0},
              {"ff_litera", "QEL"},
              {"ff_termin", kEmptyDate},
              {"ff_platn", ""},
              {"ff_forma", ""},
              {"ff_wydruk", true},
              {"ff_ktr", 0},
              {"ff_nbc", 0},
              {"ff_plt", 0},
              {"ff_nbc_opis", ""},
              {"ff_plt_opis", ""},
              {"ff_rabat", 0},
              {"ff_rabat_k", 0},
              {"ff_nip", ""},
              {"ff_waluta", "PLN"},
              {"ff_zapl", 0},
              {"ff_k_nr", 0},
              {"ff_k_dt", kEmptyDate},
              {"ff_bank", 0},
              {"ff_kls", ""},
              {"ff_id", 0},
              {"ff_kraj", ""},
              {"ff_tpc", "D"},
              {"ff_dew", "N"},
              {"ff_unia", false},
              {"ff_tabela", ""},
              {"ff_tab_data", kEmptyDate},
              {"ff_wart_t", 0},
              {"ff_wart_tn", 0},
              {"ff_wart_tv", 0},
              {"ff_zal_kwt", 0},
              {"ff_zal_vat", 0},
              {"ff_zal_kwd", 0},
              {"ff_zal_vad", 0},
              {"ff_zal_op", ""},
              {"ff_kontrakt", ""},
              {"lok_uw", ""}});
  // ff_uw1 to ff_uw4 and the ff_uwag variables below are separate sets, despite the similar names.
  for (int i = 1; i <= 4; ++i) {
    cx.vars->set("ff_ktr_" + std::to_string(i), Value(""));
    cx.vars->set("ff_uw" + std::to_string(i), Value(""));
  }
  // Six are cleared here, while dr_dupl_f fills only the first five from FAKT.
  for (int i = 1; i <= 6; ++i) cx.vars->set("ff_uwag" + std::to_string(i), Value(""));
  zero_totals(cx, "ff_");
}

void init_vat(Context& cx) {
  // Walks the full rate list so that each rate gets a switch, also those that are off: vtst_23
  // starts as "1", vtst_19 as "0". The values are text, not logicals.
  for (std::string_view r : kRateSuffixes) {
    const bool on = r == "24" || r == "23" || r == "22" || r == "9" || r == "8" || r == "7" ||
                    r == "6" || r == "3" || r == "0" || r == "zw";
    cx.vars->set("vtst_" + std::string(r), Value(on ? "1" : "0"));
  }
  const auto file = cx.data_dir() / "VTST.MEM";
  std::error_code ec;
  // Read after the defaults, so a saved switch wins and one the file lacks keeps its default.
  // Without the file the defaults stand.
  if (std::filesystem::exists(file, ec)) cx.vars->restore(file, vars::Restore::Additive);
}

}  // namespace qel::trade
