// open_all: the main database's tables in their fixed work areas.
#include <string>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/cen_zew.h"
#include "data/open/open_tables.h"
#include "data/open/seeds.h"
#include "data/open/slots.h"
#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

using W = OpenWhen;

struct Row {
  Slot slot;
  void (*seed)(Context&) = nullptr;  // run when the table was opened by this call
};

// Step 4: from STREFY to CENY_DEW, in this sequence.
const Row kMainRows[] = {
    {{9, "STF", "STREFY", "STREFY", 0}},
    {{10, "FAKT", "FAKTURY", "FAKTURY", 1}},
    {{11, "DOST", "DOSTAWY", "DOSTAWY", 1}},
    {{13, "FAKTZ", "FAKT_ZAL", "FAKT_ZAL", 1}},
    {{14, "ADR", "ADRESY", "ADRESY", 1}},
    {{15, "CLA", "CLA", "CLA", 1}},
    {{16, "KPL", "KOMPLETY", "KOMPLETY", 1}},
    {{19, "DCT", "DICT", "DICT", 1, W::AliasNotOpen}},
    {{20, "FST", "FAST", "FAST", 1, W::AliasNotOpen}},
    {{27, "MGS", "MAGAZYNY", "MAGAZYNY", 1}},
    {{28, "WPL", "WPLATY", "WPLATY", 1}},
    {{29, "NPR", "NUM_PAR", "NUM_PAR", 1}},
    {{41, "CS", "CENY_SPE", "CENY_SPE", 1}},
    {{42, "OZN", "OZN_ODB", "OZN_ODB", 1}},
    {{45, "ZMA_O", "ZAM_ARCO", "ZMA_O", 1}},
    {{48, "ZMA_D", "ZAM_ARCD", "ZMA_D", 1}},
    {{52, "WYD", "WYDANIA", "WYD", 1}},
    {{55, "HIB_DEK", "HIB_DEK", "HIB_DEK", 1}, seed_hib_dek},
    {{56, "RAB_GR", "RAB_GR", "RAB_GR", 1}},
    {{57, "ZAMIEN", "ZAMIEN", "ZAMIEN", 1}},
    {{60, "KNOT", "KONTRAKT", "KONTRAKT", 1, W::AliasNotOpen}},
    {{64, "DPZ", "DEPOZYTY", "DEPOZYTY", 1, W::AliasNotOpen}},
    {{65, "PKT", "PUNKTY", "PUNKTY", 0, W::AliasNotOpen}},
    {{80, "ZS", "ZESTAWY", "ZESTAWY", 1, W::AliasNotOpen}},
    {{81, "ZLW", "ZLC_QORV", "ZLC_QORV", 1, W::AliasNotOpen}},
    {{82, "ZLT", "ZLC_ZEMB", "ZLC_ZEMB", 1, W::AliasNotOpen}},
    {{83, "ZLP", "ZLC_PART", "ZLC_PART", 1, W::AliasNotOpen}},
    {{84, "STN", "STANOWIS", "STANOWIS", 1, W::AliasNotOpen}},
    {{85, "GRP", "GRUPY", "GRUPY", 1, W::AliasNotOpen}, seed_grupy},
    {{86, "GRI", "GR_LISTA", "GR_LISTA", 1, W::AliasNotOpen}},
    {{88, "ODZ", "ODDZIALY", "ODDZIALY", 1, W::AliasNotOpen}},
    {{101, "CN", "CENNIK", "CENNIK", 1}},
    {{102, "CNZ", "CENNIK", "CENNIK!", 1, W::AreaFree, true}},
    {{106, "DEW", "CENY_DEW", "CENY_DEW", 0}},
};

// Step 7, after the customer-relation table.
const Row kCrmRows[] = {
    {{701, "CRK", "CRM_KAT", "CRM_KAT", 1}, seed_crm_kat},
    {{702, "C_READ", "CRM_READ", "CRM_READ", 1}},
    {{703, "T_STAT", "TRN_STAT", "TRN_STAT", 1}, seed_trn_stat},
};

bool open_rows(Context& cx, std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SlotResult got = open_slot(cx, "QEL", "", r.slot);
    if (got == SlotResult::Failed) return false;
    if (got == SlotResult::Opened && r.seed) r.seed(cx);
  }
  return true;
}

template <size_t N>
bool open_rows(Context& cx, const Row (&rows)[N]) {
  for (const Row& r : rows)
    if (!open_rows(cx, {r})) return false;
  return true;
}

void set_workstation_state(Context& cx) {
  vars::VarStore& v = *cx.vars;
  v.declare_array("tb_wal", 5);
  const char* codes[] = {"PLN", "EUR", "USD", "GBP", "SEK"};
  for (size_t i = 0; i < 5; ++i) v.array("tb_wal")->set_item(i + 1, Value(codes[i]));
  v.declare("akt_stan_m", Value(0));
  v.declare("akt_stan_f", Value(0));
}

// WYD stands on the 20th record before the last one in order 1, or on the
// first when there are fewer; walked back one at a time, so that the start
// of the table is no error.
void position_wyd(store::Session& s) {
  if (!s.area(s.area_of("WYD")) || !s.go_top("WYD") || s.eof("WYD")) return;
  uint32_t first = s.recno("WYD");
  s.go_bottom("WYD");
  for (int i = 0; i < 20 && s.recno("WYD") != first; ++i) s.skip(-1, "WYD");
}

// A goods card with indeks 0 at the top of order 1 is a stray blank record.
void drop_blank_card(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("CN"));
  if (!wa) return;
  if (s.order_number(*wa) != 1) set_alias_order(cx, "CN", 1);
  if (!s.go_top("CN") || s.eof("CN")) return;
  auto indeks = s.field("CN", "indeks");
  if (indeks && indeks->number() == 0) s.delete_record("CN");
}

double number_setting(Context& cx, const char* name) {
  const Value* v = cx.vars->find(name);
  if (!v) return 0;
  return v->is_number() ? v->number() : text::val(v->text());
}

// The customer-relation tasks: the car-service system's shared table when
// the setting asks for it and that database is there, else the own one.
bool open_crm(Context& cx) {
  std::string ser = fun_pth(text_var(cx, "ser_pth"));
  Slot crm{700, "CRM", "crm", "CRM", 1};
  if (number_setting(cx, "std_crm_vud") == 1 && data_file_exists(cx, ser + "VUD.DBC"))
    open_slot(cx, ser + "VUD", ser, crm);
  else
    open_slot(cx, "QEL", "", crm);
  return alias_open(cx, "CRM");
}

}  // namespace

bool open_all(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  if (!cx.session) store::attach_session(cx);
  store::Session& s = *cx.session;
  use_database(cx, "QEL");
  if (!open_rows(cx,
                 {{{44, "KODY", "KODY", "KODY", 1}}, {{7, "TAB_KUR", "TAB_KUR", "TAB_KUR", 1}}}))
    return false;
  s.go_top("TAB_KUR");
  set_workstation_state(cx);
  if (!open_ktr(cx)) return false;

  use_database(cx, "QEL");
  if (!open_rows(cx, kMainRows)) return false;
  position_wyd(s);
  drop_blank_card(cx);

  set_flag(cx, "test_grad", false);
  open_cen_zew(cx);

  if (!open_crm(cx)) {
    set_text_var(cx, "glob_file", "CRM");
    return false;
  }
  use_database(cx, "QEL");
  if (!open_rows(cx, kCrmRows)) return false;
  use_database(cx, "QEL");
  return true;
}

}  // namespace qel::data
