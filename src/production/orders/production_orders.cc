/*
 * Holds the state behind the orders window: the current order, operation and material line, and
 * the work lists they are shown from. A refresh runs downwards: lista_zlec places ZLC, pok_zlec
 * fills the order and its operations, pok_oper the workers, pok_mat the materials, and tryb_poz
 * the line panel. Each level reads the current record and the panel of the level above, so after a
 * move in a list the method of that level has to run. open comes first, because it opens the
 * warehouse's tables.
 */
#include "production/orders/production_orders.h"

#include "production/database/jux_tables.h"
#include "production/orders/material_reservation.h"

#include <algorithm>
#include <cmath>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "data/tables/append.h"
#include "data/warehouses/mag_name_window.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/production_costing.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

std::string trim(const std::string& s) {
  return text::alltrim(s);
}

// Right-aligned in six characters, so 145 becomes three spaces and "145"; the seeks by order,
// customer and worker number rely on this width.
std::string key6(double v) {
  return text::str(v, 6);
}

// The operation fields OAKT copies; do_PW is its own.
const char* const kOperationFields[] = {
    "ZLECENIE,N,6",   "LP,N,6",         "OPIS,C,200",    "OPERACJA,N,8",   "KOLOR,N,10",
    "ILOSC,N,16,3",   "INDEKS,N,8",     "NAZWA,C,50",    "KOD_PROD,C,20",  "SUMA_RW,N,14,2",
    "SUMA_PW,N,14,2", "CZAS_JEDN,N,10", "CZAS_NOM,N,10", "CZAS_REAL,N,10", "GOTOWE,N,16,3",
    "DO_PW,N,14,3",   "JEDN_MIARY,C,6", "MASZYNA,N,8",   "DATA_START,D,8", "GODZ_START,C,8",
    "PRACOWNIK,N,6",  "PRAC_2,N,6",     "PRAC_3,N,6",    "PRAC_4,N,6",     "PRAC_5,N,6",
    "PRAC_6,N,6",     "PRAC_7,N,6",     "PRAC_8,N,6",    "PRAC_9,N,6"};

store::Structure operation_structure() {
  store::Structure st;
  for (const char* l : kOperationFields) {
    store::FieldDef d;
    if (store::parse_field_line(l, d)) st.push_back(d);
  }
  return st;
}

// A work list emptied for its next rebuild: zapped when it is open with
// these fields already (a rebuild at every keystroke stays cheap), else
// made afresh.
bool fresh_list(Context& cx, const char* alias, const store::Structure& fields,
                std::initializer_list<std::pair<const char*, const char*>> tags = {}) {
  store::Session& s = *cx.session;
  if (store::WorkArea* wa = s.area(alias)) {
    // Name, type, length and decimals have to agree field by field. A list that is reused keeps
    // the index it has; the tags count only when it is made afresh.
    const store::Structure& have = wa->table->fields();
    bool same = have.size() == fields.size();
    for (size_t i = 0; same && i < have.size(); ++i)
      same = have[i].name == fields[i].name && have[i].type == fields[i].type &&
             have[i].len == fields[i].len && have[i].dec == fields[i].dec;
    if (same && s.zap(alias)) return true;
  }
  return catalogue::make_cursor(cx, alias, fields, tags);
}

bool append(Context& cx, const char* alias, const store::Fields& f) {
  // The blank record goes into the selected area, hence the select first. The selection stays on
  // this alias afterwards, so the callers work under an AreaGuard.
  cx.session->select(alias);
  data::app_bl(cx);
  return cx.session->replace(alias, f);
}

// Every field of `to`'s structure that `from`'s current record has.
store::Fields copy_fields(store::Session& s, const char* from, const char* to) {
  store::Fields f;
  store::WorkArea* wa = s.area(to);
  if (!wa) return f;
  for (const store::FieldDef& d : wa->table->fields()) {
    const std::string name = text::lower(d.name);
    if (auto v = s.field(from, name)) f.emplace_back(name, *v);
  }
  return f;
}

// "YYYY.MM.DD HH:MM" of a start date and an "HH:MM:SS" time, moved on by `minutes`.
std::string minute_text(const Value& date, const std::string& time, double minutes) {
  const Date d = date.is_date() ? date.date() : Date();
  // A missing start date gives an empty text instead of a made-up moment.
  if (d.empty()) return "";
  const int h = static_cast<int>(text::val(text::substr(time, 0, 2)));
  const int m = static_cast<int>(text::val(text::substr(time, 3, 2)));
  const int sec = static_cast<int>(text::val(text::substr(time, 6, 2)));
  // The sum runs on a DateTime, so it carries over midnight: 23:30:00 and 45 minutes give 00:15 of
  // the next day. The cut to 16 characters then drops the seconds.
  const DateTime t = DateTime(d, ((h * 60 + m) * 60 + sec) * 1000)
                         .plus_msecs(static_cast<int64_t>(std::llround(minutes * 60000)));
  return text::left(text::ttoc(t), 16);
}

}  // namespace

bool warehouse_exists(Context& cx, int n) {
  if (n < 1 || n > 99) return false;
  const std::string nn = data::strzero(n, 2);
  // Folder and database must both be there: warehouse 3 needs MAG_03 with QEL_03.DBC in it.
  const auto dir = shell::settings::file_in(cx.data_dir(), "MAG_" + nn);
  if (dir.empty()) return false;
  const auto dbc = shell::settings::file_in(dir, "QEL_" + nn + ".DBC");
  std::error_code ec;
  return !dbc.empty() && std::filesystem::exists(dbc, ec);
}

ProductionOrders::ProductionOrders(Context& cx) : cx_(cx) {}

ProductionOrders::~ProductionOrders() = default;

bool ProductionOrders::open(int warehouse) {
  buttons.clear();
  // The ten lowest existing numbers get a button; higher ones are reached by stepping.
  for (int n = 1; n <= 99 && buttons.size() < 10; ++n)
    if (warehouse_exists(cx_, n)) buttons.push_back(n);
  if (!ustaw_mag(warehouse)) return false;
  store::Session& s = *cx_.session;
  if (store::WorkArea* zlc = s.area("ZLC")) {
    // Order 2 is keyed by the order number in six characters, the form lista_zlec and szukaj seek
    // with.
    s.set_order(*zlc, 2);
    s.go_top("ZLC");
  }
  lista_zlec();
  return true;
}

bool ProductionOrders::ustaw_mag(int n) {
  // Zero means no change of warehouse and counts as success.
  if (n == 0) return true;
  trade::set_var(cx_, "mag_akt", Value(n, 0));
  bool ok;
  {
    // The notice lives only in this block, so it is gone before the error message below is shown.
    ui::Notice wait;
    if (cx_.dialogs)
      wait =
          cx_.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(n) + ", czekaj...");
    ok = data::open_mag(cx_, n, true);
  }
  if (!ok) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Uruchom program ponownie...", "Błąd otwarcia danych... " +
                                                           trade::var_text(cx_, "glob_file") +
                                                           " magazyn: " + text::str(n, 2));
    data::end_program(cx_);
    return false;
  }
  // Set only once the data is open, so the label and the saved lines never carry a warehouse that
  // failed to open.
  warehouse_ = n;
  return true;
}

// A number without a warehouse gives the current one, so the caller always gets a usable number.
int ProductionOrders::button_warehouse(int n) const {
  return n >= 1 && warehouse_exists(cx_, n) ? n : warehouse_;
}

// Walks the numbers 1 to 99 as a ring. With warehouses 1 and 5 only, going up from 5 passes 99 and
// arrives at 1. With steps of one, 99 of them lead back to the start, so the search ends even when
// there is no other warehouse.
int next_warehouse(Context& cx, int from, int direction) {
  int n = from;
  for (int i = 0; i < 99; ++i) {
    n += direction;
    if (n < 1) n = 99;
    if (n > 99) n = 1;
    if (warehouse_exists(cx, n)) return n;
  }
  return from;
}

int ProductionOrders::step_warehouse(int direction) const {
  return next_warehouse(cx_, warehouse_, direction);
}

std::string ProductionOrders::warehouse_label() const {
  return "Magazyn nr: " + std::to_string(warehouse_) + " - " +
         trim(trade::var_text(cx_, data::warehouse_name_var(warehouse_)));
}

void ProductionOrders::lista_zlec() {
  store::Session& s = *cx_.session;
  if (store::WorkArea* zlc = s.area("ZLC")) {
    // przelacz leaves the number of the shown order here, so the list can return to it after the
    // index change; -1 stands for none.
    if (remembered_ >= 0)
      s.seek(*zlc, Value(key6(remembered_)));
    else
      s.go_top("ZLC");
  }
  // Valid for one rebuild only; the next one starts at the top again unless przelacz sets it anew.
  remembered_ = -1;
  pok_zlec();
}

void ProductionOrders::szukaj(const std::string& typed) {
  store::Session& s = *cx_.session;
  store::WorkArea* zlc = s.area("ZLC");
  if (!zlc) return;
  // The number the text begins with; 0 when it begins with no digit.
  std::string digits;
  for (char c : typed) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  // "145/2" looks for 145, and "abc" looks for 0.
  const double n = digits.empty() ? 0 : text::val(digits);
  if (s.order_number(*zlc) != 4) s.set_order(*zlc, 2);
  s.seek(*zlc, Value(key6(n)));
  pok_zlec();
}

bool ProductionOrders::przelacz() {
  store::Session& s = *cx_.session;
  store::WorkArea* zlc = s.area("ZLC");
  if (!zlc) return switched_;
  // Taken before the index changes, while order_ still describes the order on screen.
  remembered_ = order_.zlecenie;
  // Order 2 goes to 1 and any other to 2. As open sets order 2, the first call normally ends on
  // order 1 and returns false.
  if (s.order_number(*zlc) != 2) {
    s.set_order(*zlc, 2);
    switched_ = true;
  } else {
    s.set_order(*zlc, 1);
    switched_ = false;
  }
  lista_zlec();
  return switched_;
}

void ProductionOrders::fill_order() {
  store::Session& s = *cx_.session;
  // Blanked first, so that an empty ZLC leaves nothing of the order shown before.
  order_ = OrderPanel{};
  if (!trade::is_open(s, "ZLC") || s.eof("ZLC")) return;
  order_.present = true;
  order_.zlecenie = num(s, "ZLC", "zlecenie");
  const Value d = trade::val(s, "ZLC", "data");
  order_.data = d.is_date() && !d.date().empty() ? text::dtoc(d.date()) : "";
  order_.num_zam = text::rtrim(txt(s, "ZLC", "num_zam"));
  order_.opis = text::rtrim(txt(s, "ZLC", "opis"));
  order_.priorytet = text::str(num(s, "ZLC", "priorytet"), 3);
  order_.kontrahent = num(s, "ZLC", "kontrahent");
  order_.open = txt(s, "ZLC", "status") == "N";
  // Provisional values: pok_mat clears both flags and tryb_poz decides them again from the order's
  // status and the panel's mode.
  order_.rwk = true;
  order_.rw = order_.open;
  if (trade::seek_in(s, "ODB", 1, Value(key6(order_.kontrahent)))) {
    std::string lines;
    for (const char* f : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
      lines += (lines.empty() ? "" : "\n") + trim(txt(s, "ODB", f));
    order_.klient = lines;
  }
}

void ProductionOrders::fill_operations() {
  store::Session& s = *cx_.session;
  fresh_list(cx_, kOperations, operation_structure());
  const double z = order_.zlecenie;
  // Record numbers are collected going up the index and then walked backwards. The loop may stop
  // at the first other order, since the index keeps one order's operations together.
  std::vector<uint32_t> recs;
  if (trade::seek_in(s, "ZLO", 1, Value(key6(z))))
    for (; !s.eof("ZLO") && num(s, "ZLO", "zlecenie") == z; s.skip(1, "ZLO"))
      recs.push_back(s.recno("ZLO"));
  bool all_done = true;
  // From the highest operation number down.
  for (auto it = recs.rbegin(); it != recs.rend(); ++it) {
    s.go(*it, "ZLO");
    store::Fields f = copy_fields(s, "ZLO", kOperations);
    const double lp = num(s, "ZLO", "lp");
    const double ilosc = num(s, "ZLO", "ilosc");
    const double gotowe = num(s, "ZLO", "gotowe");
    const double ready = trade::count_gotowe(cx_, z, lp, num(s, "ZLO", "indeks"));
    // What can be received now: the finished pieces, at most those still missing. With ilosc 10,
    // gotowe 4 and 8 ready it is 6; with gotowe 12 it is 0.
    f.emplace_back("do_pw", Value(trade::r2(std::max(std::min(ready, ilosc - gotowe), 0.0)), 3));
    if (gotowe != ilosc) all_done = false;
    if (!append(cx_, kOperations, f)) break;
  }
  // An order without operations still gets one row, with lp 0, so that pok_mat has a position to
  // look up and materials can be booked on the order itself.
  if (recs.empty())
    append(cx_, kOperations,
           {{"zlecenie", Value(z, 0)},
            {"lp", Value(0)},
            {"nazwa", Value("koszty ogólne zlecenia nr " + trade::int_text(z))}});
  // all_done stays true when there are no operations, so such an order can be closed; without a
  // current order nothing can.
  order_.can_close = order_.present && all_done;
  s.go_top(kOperations);
}

void ProductionOrders::pok_zlec() {
  store::AreaGuard guard(*cx_.session);
  fill_order();
  fill_operations();
  op_ = OperationPanel{};
  pok_oper();
}

void ProductionOrders::pok_oper() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  op_ = OperationPanel{};
  if (trade::is_open(s, kOperations) && !s.eof(kOperations)) {
    op_.lp = num(s, kOperations, "lp");
    op_.opis = txt(s, kOperations, "opis");
    op_.operacja = num(s, kOperations, "operacja");
    op_.indeks = num(s, kOperations, "indeks");
    op_.kod_prod = txt(s, kOperations, "kod_prod");
    op_.nazwa = txt(s, kOperations, "nazwa");
    op_.ilosc = num(s, kOperations, "ilosc");
    op_.jedn_miary = txt(s, kOperations, "jedn_miary");
    op_.maszyna = num(s, kOperations, "maszyna");
    // czas_jedn is in minutes and the panel wants hours: 90 becomes 1.5.
    op_.czas_h = num(s, kOperations, "czas_jedn") / 60;
    const Value start = trade::val(s, kOperations, "data_start");
    const std::string godz = txt(s, kOperations, "godz_start");
    op_.start = minute_text(start, godz, 0);
    op_.end = minute_text(start, godz, num(s, kOperations, "czas_real"));
  }
  // Three outcomes: a general text when the machine table is not open, number and name when the
  // machine is found, and "(0) - " when it is not.
  if (!trade::is_open(s, "MS")) {
    op_.machine = "jakieś stanowisko";
  } else if (trade::seek_in(s, "MS", 1, Value(text::str(op_.maszyna, 8)))) {
    op_.machine =
        "(" + trade::int_text(num(s, "MS", "numer")) + ") - " + trim(txt(s, "MS", "nazwa"));
  } else {
    op_.machine = "(0) - ";
  }
  fresh_list(cx_, kWorkers, catalogue::structure_of({"KOD,N,6", "OPIS,C,40"}),
             {{"kod", "STR(kod,6)"}});
  if (trade::is_open(s, kOperations) && !s.eof(kOperations)) {
    std::vector<double> codes;
    codes.push_back(num(s, kOperations, "pracownik"));
    for (int i = 2; i <= 9; ++i) codes.push_back(num(s, kOperations, "prac_" + std::to_string(i)));
    std::vector<double> seen;
    // Up to nine codes stand in the operation; zeros and repeats are skipped, so 12, 0, 12, 7
    // lists 12 and 7. A code missing from SPRAC is listed without a name.
    for (double k : codes) {
      if (k == 0 || std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
      seen.push_back(k);
      std::string name;
      if (!trade::is_open(s, "SPRAC"))
        name = "jakiś pracownik";
      else if (trade::seek_in(s, "SPRAC", 1, Value(key6(k))))
        name = trim(txt(s, "SPRAC", "imie")) + " " + trim(txt(s, "SPRAC", "nazwisko"));
      append(cx_, kWorkers, {{"kod", Value(k, 0)}, {"opis", Value(name)}});
    }
    s.go_top(kWorkers);
  }
  pok_mat();
}

void ProductionOrders::pok_mat() {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // Off until tryb_poz decides, so the early return below, taken when REZ is not there, leaves no
  // issue action enabled.
  order_.rw = order_.rwk = false;
  const double z = order_.zlecenie, p = op_.lp, w = op_.indeks, q = op_.ilosc;
  fresh_list(cx_, kBill,
             catalogue::structure_of({"INDEKS,N,8", "ILOSC,N,14,3", "STATUS,C,1", "NAZWA,C,50",
                                      "KOD_PROD,C,20", "UZUP,C,10", "ZESTAW,C,1", "TYP_ZEST,C,1"}),
             {{"indeks", "STR(indeks,8)"}});
  if (w != 0 && trade::seek_in(s, "ZS", 1, Value(text::str(w, 8)))) {
    for (; !s.eof("ZS") && num(s, "ZS", "indeks") == w; s.skip(1, "ZS")) {
      const double c = num(s, "ZS", "indeks_bis");
      // ZS holds the need for one piece, and the bill the need for the whole operation: 0.25 for
      // 40 pieces makes 10.
      store::Fields f = {{"indeks", Value(c, 0)}, {"ilosc", Value(num(s, "ZS", "ilosc") * q, 3)}};
      if (trade::seek_index(s, "CNZ", c))
        for (const char* n : {"nazwa", "kod_prod", "uzup", "zestaw", "typ_zest"})
          f.emplace_back(n, trade::val(s, "CNZ", n));
      if (!append(cx_, kBill, f)) break;
    }
  }
  store::WorkArea* df = s.area(kBill);
  if (!s.area(kMaterials)) {
    store::WorkArea* rez = s.area("REZ");
    if (!rez) return;
    // The list takes over REZ's own structure, so copy_fields can carry a line across field by
    // field. It is built once and only emptied on later calls.
    const store::Structure st = rez->table->fields();
    catalogue::make_cursor(cx_, kMaterials, st, {{"rakt1", "STR(indeks,8)"}});
    // Record order keeps the rows as they are added: the saved lines first, then the materials of
    // the bill that have no line yet.
    if (store::WorkArea* r = s.area(kMaterials)) s.set_order(*r, 0);
  }
  s.zap(kMaterials);
  // Only the front of REZ's key, without index and warehouse, so the seek lands on the first line
  // of this operation and the loop runs on until position or order changes.
  const std::string key = key6(p) + key6(z);
  if (ensure_jux_tables(cx_) && trade::seek_in(s, "REZ", 1, Value(key))) {
    for (; !s.eof("REZ") && num(s, "REZ", "pozycja") == p && num(s, "REZ", "zlecenie") == z;
         s.skip(1, "REZ")) {
      // Four zeros mark a line that delete_line has emptied. The record is removed here if its
      // lock can be had; if not, it is just not shown and the next rebuild tries again.
      if (num(s, "REZ", "ilosc") == 0 && num(s, "REZ", "rezerwacja") == 0 &&
          num(s, "REZ", "gotowe") == 0 && num(s, "REZ", "realizacja") == 0) {
        trade::RecordLock lock(s, "REZ");
        if (lock.held()) s.delete_record("REZ");
        continue;
      }
      const double ind = num(s, "REZ", "indeks");
      // Stays 0 for a material that was added by hand and is not in the bill.
      double required = 0;
      if (df && s.seek(*df, Value(text::str(ind, 8)))) {
        required = num(s, kBill, "ilosc");
        // Marks the material as covered, so the pass over the bill below does not add it a second
        // time.
        s.replace(kBill, {{"status", Value("X")}});
      }
      store::Fields f = copy_fields(s, "REZ", kMaterials);
      // Ties the row to its record in REZ: usun passes this number to delete_line.
      f.emplace_back("rekord", Value(static_cast<double>(s.recno("REZ")), 0));
      f.emplace_back("zamowiono", Value(required, 3));
      if (!append(cx_, kMaterials, f)) break;
    }
  }
  if (df)
    for (s.go_top(kBill); !s.eof(kBill); s.skip(1, kBill)) {
      if (txt(s, kBill, "status") == "X") continue;
      const double ind = num(s, kBill, "indeks");
      // No rekord is given here; tryb_poz and usun take the 0 to mean that the material is
      // required but has no line yet.
      store::Fields f = {{"pozycja", Value(p, 0)},
                         {"zlecenie", Value(z, 0)},
                         {"indeks", Value(ind, 0)},
                         {"zamowiono", Value(num(s, kBill, "ilosc"), 3)}};
      if (trade::seek_index(s, "CNZ", ind)) {
        f.emplace_back("kod_prod", trade::val(s, "CNZ", "kod_prod"));
        f.emplace_back("nazwa", trade::val(s, "CNZ", "nazwa"));
      }
      if (!append(cx_, kMaterials, f)) break;
    }
  // tryb_poz reads the current row, so the list must stand on its first one before the call.
  s.go_top(kMaterials);
  if (df) s.go_top(kBill);
  tryb_poz('S');
}

void ProductionOrders::tryb_poz(char mode) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // The chosen status outlives the reset of the panel, because zapisz_rez writes it into the next
  // line as stat_zam.
  const std::string status = line_.status;
  line_ = LinePanel{};
  line_.status = status;
  line_.mode = mode;
  line_.sysmag = "0/" + data::strzero(warehouse_, 2);
  // In mode N a new line is being entered: saving and finding goods are on, and issuing is off
  // until the panel goes back to S.
  if (mode == 'N') {
    line_.can_save = line_.can_find = true;
    order_.rw = order_.rwk = false;
    return;
  }
  if (order_.open) {
    line_.can_add = line_.can_delete = true;
    order_.rw = order_.rwk = true;
  } else {
    order_.rw = false;
  }
  // A row known from the bill alone leaves the panel blank, though the buttons set above still
  // apply.
  if (!trade::is_open(s, kMaterials) || s.eof(kMaterials) || num(s, kMaterials, "rekord") == 0)
    return;
  line_.indeks = num(s, kMaterials, "indeks");
  line_.nazwa = text::rtrim(txt(s, kMaterials, "nazwa"));
  line_.kod_prod = text::rtrim(txt(s, kMaterials, "kod_prod"));
  line_.ilosc = num(s, kMaterials, "ilosc");
  line_.rezerwacja = num(s, kMaterials, "rezerwacja");
  line_.po_rw = num(s, kMaterials, "gotowe") + num(s, kMaterials, "realizacja");
  line_.sysmag = text::str(num(s, kMaterials, "system"), 1) + "/" +
                 data::strzero(num(s, kMaterials, "magazyn"), 2);
  line_.cena = num(s, kMaterials, "cenar");
  if (trade::seek_index(s, "MG", line_.indeks)) {
    line_.stan = num(s, "MG", "stan");
    line_.stan_dp = num(s, "MG", "stan_dp");
  }
}

void ProductionOrders::goods_chosen(double indeks) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // The goods fields are cleared first and the index is set only once the card is found. An
  // unknown index therefore leaves 0, which zapisz_rez refuses to save.
  line_.indeks = 0;
  line_.nazwa = line_.kod_prod = line_.lokal = "";
  line_.jm = "szt.";
  line_.stan = line_.stan_dp = 0;
  line_.service = false;
  if (indeks == 0 || !trade::seek_index(s, "CN", indeks)) return;
  line_.indeks = indeks;
  line_.nazwa = text::rtrim(txt(s, "CN", "nazwa"));
  line_.kod_prod = text::rtrim(txt(s, "CN", "kod_prod"));
  line_.jm = text::rtrim(txt(s, "CN", "jedn_miary"));
  const std::string u = txt(s, "CN", "uzup");
  line_.service = !u.empty() && u[0] == 'U';
  const bool card = trade::seek_index(s, "MG", indeks);
  if (line_.service) {
    // A service has no stock to run out, so the large figure lets quantity_typed propose the full
    // quantity as reserved.
    line_.stan = line_.stan_dp = 999999;
  } else if (card) {
    line_.stan = num(s, "MG", "stan");
    line_.stan_dp = num(s, "MG", "stan_dp");
  }
  if (card) line_.lokal = trim(txt(s, "MG", "lokal"));
}

void ProductionOrders::quantity_typed(double q) {
  line_.ilosc = q;
  // With stan_dp 6 a quantity of 10 gives 6 reserved and 4 to order. This is a proposal from the
  // card as last read; saving checks the stock again.
  line_.rezerwacja = std::min(q, line_.stan_dp);
  line_.do_zam = std::max(q - line_.rezerwacja, 0.0);
}

void ProductionOrders::reservation_typed(double r) {
  // Not limited here, since the cut to quantity and stock comes at saving. With quantity 10, a
  // typed 7 leaves 3 to order and a typed 12 leaves 0.
  line_.rezerwacja = r;
  line_.do_zam = std::max(line_.ilosc - r, 0.0);
}

bool ProductionOrders::zapisz_rez() {
  ReservationForm f;
  f.indeks = line_.indeks;
  f.pozycja = op_.lp;
  f.zlecenie = order_.zlecenie;
  f.magazyn = warehouse_;
  f.ilosc = line_.ilosc;
  f.rezerwacja = line_.rezerwacja;
  f.cena = line_.cena;
  f.stat_zam = line_.status;
  if (f.indeks == 0) return false;
  const Reserved r = production::zapisz_rez(cx_, f);
  line_.rezerwacja = r.rezerwacja;
  // Runs even when nothing was written, so the list shows what REZ holds; the panel ends in mode S
  // on the first material.
  pok_mat();
  return r.written;
}

void ProductionOrders::usun() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kMaterials) || s.eof(kMaterials)) return;
  const auto rec = static_cast<uint32_t>(num(s, kMaterials, "rekord"));
  if (rec == 0) return;
  // Only the shown row is zeroed, so the list keeps its place. At the next pok_mat the row
  // disappears, or comes back as a plain requirement if the bill asks for the material.
  if (delete_line(cx_, rec, warehouse_) == LineDeletion::Deleted)
    s.replace(kMaterials, {{"ilosc", Value(0)}, {"rezerwacja", Value(0)}});
  tryb_poz('S');
}

bool ProductionOrders::lists_lost() const {
  store::Session& s = *cx_.session;
  // The alias alone proves nothing, as another window may have remade the list with other fields;
  // do_pw tells this window's own list apart.
  store::WorkArea* oakt = s.area(kOperations);
  return !oakt || oakt->table->field_index("do_pw") < 0 || !s.area(kMaterials);
}

// To be called once close_order has succeeded. It changes the panels without reading ZLC again,
// and the later tryb_poz calls follow the open flag set here.
void ProductionOrders::order_closed() {
  order_.open = false;
  order_.rw = order_.rwk = false;
  order_.can_close = false;
  line_.can_add = line_.can_delete = false;
}

// Closes just the bill and the workers; the operation and material lists stay open.
void ProductionOrders::close() {
  catalogue::close_alias(cx_, kBill);
  catalogue::close_alias(cx_, kWorkers);
}

}  // namespace qel::production
