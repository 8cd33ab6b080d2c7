// open_mag: the current warehouse and its tables.
#include <set>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "data/open/slots.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

constexpr int kAttempts = 3;

// In the sequence of opening; the order is set on each at the end.
constexpr Slot kWarehouseSlots[] = {
    {1, "MG", "MAGAZYN", "MAGAZYN", 1},       {8, "OBR", "OBROTY", "OBROTY", 1},
    {17, "DSP", "DOS_PART", "DOS_PART", 1},   {18, "OBR_K", "OBR_KOM", "OBR_KOM", 0},
    {12, "SER", "SERIES", "SERIES", 1},       {3, "REJ", "REJESTR", "REJESTR", 1},
    {46, "ZMP_D", "ZAM_PARD", "ZAM_PARD", 1}, {49, "ZMP_O", "ZAM_PARO", "ZAM_PARO", 1},
    {53, "WYP", "WYD_PART", "WYD_PART", 1},   {54, "PAR", "PARAGONY", "PARAGONY", 1},
};

// Work areas that the warehouse tables clear after them.
int cleared_after(std::string_view table) {
  if (table == "REJESTR") return 47;
  if (table == "ZAM_PARD") return 50;
  return 0;
}

bool open_one(Context& cx, const std::string& base, const std::string& folder, const Slot& s,
              bool tpopen) {
  store::Session& ses = *cx.session;
  ses.select(s.area);
  if (tpopen) ses.close(s.area);
  for (int i = 0; i < kAttempts; ++i) {
    if (alias_open(cx, s.alias)) return true;
    set_text_var(cx, "glob_file", std::string(s.glob_file));
    DbcRequest r;
    r.baza = base;
    r.a_plik = folder + std::string(s.table);
    r.ali = std::string(s.alias);
    open_dbc(cx, r);
  }
  return alias_open(cx, s.alias);
}

void drop_blank_stock_card(store::Session& s) {
  if (!s.go_top("MG") || s.eof("MG")) return;
  auto indeks = s.field("MG", "indeks");
  if (indeks && indeks->number() == 0) s.delete_record("MG");
}

// A posting killed on this warehouse is put right at the station's first
// opening of it, before any document; trade registers the procedure.
struct RecoveredWarehouses {
  std::set<int> done;
};

void recover_once(Context& cx, int mg) {
  auto& done = cx.slot<RecoveredWarehouses>().done;
  if (done.count(mg)) return;
  const Procedure* recover = cx.registry().find("recover_postings");
  if (!recover) return;
  std::vector<Value> none;
  if ((*recover)(cx, none).logical()) done.insert(mg);
}

}  // namespace

bool open_mag(Context& cx, int mg, bool tpopen) {
  if (!cx.vars) vars::attach_vars(cx);
  if (!cx.session) store::attach_session(cx);
  std::string nn = strzero(mg, 2);
  std::string folder = "MAG_" + nn + "\\";
  cx.vars->set("mag_akt", Value(mg));
  cx.vars->set("mag_pth", Value("MAG_" + nn));
  if (data_file_exists(cx, folder + "MIESIAC.MEM"))
    cx.vars->restore(data_file(cx, folder + "MIESIAC.MEM"), vars::Restore::Additive);

  std::string base = folder + "QEL_" + nn;
  use_database(cx, base);
  for (const Slot& s : kWarehouseSlots) {
    if (!open_one(cx, base, folder, s, tpopen)) return false;
    if (int area = cleared_after(s.table)) cx.session->close(area);
  }
  for (const Slot& s : kWarehouseSlots) set_alias_order(cx, s.alias, s.order);
  drop_blank_stock_card(*cx.session);
  recover_once(cx, mg);
  show_line(cx, "");
  return true;
}

}  // namespace qel::data
