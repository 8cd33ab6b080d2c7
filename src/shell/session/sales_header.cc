#include "shell/session/sales_header.h"

#include <array>
#include <string>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"

namespace qel::shell::session {

namespace {

constexpr std::array kHeader = {
    "ff_rodzaj",  "ff_rejestr", "ff_data",     "ff_datas",  "ff_zam",      "ff_termin",
    "ff_fix",     "ff_wydruk",  "ff_forma",    "ff_numer",  "ff_litera",   "ff_dop",
    "ff_waluta",  "ff_dok",     "ff_data_dok", "ff_rabat",  "ff_rok",      "ff_ktr",
    "ff_ktr_1",   "ff_ktr_2",   "ff_ktr_3",    "ff_ktr_4",  "ff_nip",      "ff_uw1",
    "ff_uw2",     "ff_uw3",     "ff_uw4",      "ff_nbc",    "ff_plt",      "ff_k_nr",
    "ff_k_dt",    "ff_platn",   "ff_typ",      "ff_zapl",   "ff_nbc_opis", "ff_plt_opis",
    "ff_uwag1",   "ff_uwag2",   "ff_uwag3",    "ff_uwag4",  "ff_uwag5",    "ff_uwag6",
    "ff_bank",    "ff_kls",     "ff_id",       "ff_wal",    "ff_wart_t",   "ff_kurs",
    "ff_kursu",   "ff_dew",     "ff_dew_wal",  "ff_unia",   "ff_tabela",   "ff_tab_data",
    "ff_kraj",    "ff_tpc",     "ff_kontrakt", "ff_oo",     "ff_rabat_k",  "ff_zal_kwt",
    "ff_zal_kwd", "ff_zal_vat", "ff_zal_vad",  "ff_zal_op", "ff_zal_pr",   "ff_wart_tn",
    "ff_wart_tv"};

constexpr std::array kEmptied = {"ff_oo", "ff_zal_op"};
constexpr std::array kZeroed = {"ff_zal_kwt", "ff_zal_kwd", "ff_zal_vat", "ff_zal_vad",
                                "ff_zal_pr",  "ff_wart_t",  "ff_wart_tn", "ff_wart_tv"};

}  // namespace

void declare_sales_header(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  for (const char* name : kHeader)
    if (!v.exists(name)) v.declare(name, Value(false));
  for (const char* name : kEmptied) v.set(name, Value(""));
  for (const char* name : kZeroed) v.set(name, Value(0));
}

}  // namespace qel::shell::session
