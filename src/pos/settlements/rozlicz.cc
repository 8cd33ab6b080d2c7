/*
 * Builds, exports and prints the list of documents not yet settled. pole_licz makes an empty work
 * table with the structure of fak_list, opens it as ROZL in area 35, indexes it and lets pole_fill
 * run the passes. A pass collects Rows from the document headers and hands them to add_row, which
 * appends them and raises the two sums. Choices, sums and file paths live in the one Rozlicz of
 * the context, which the functions here share. Order 1 of ROZL is by date, order 2 by contractor
 * and date. A change of kind, scope or contractor drops the list through pole_del.
 */
#include "pos/settlements/rozlicz.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "data/files.h"
#include "data/open/siblings.h"
#include "data/tables/open_table.h"
#include "platform/core/registry.h"
#include "platform/store/copy.h"
#include "platform/store/os/case_path.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_print.h"
#include "shell/lib/not_built.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr int kArea = 35;
constexpr const char* kAlias = "ROZL";

ui::Notice wait_text(Context& cx, const std::string& text) {
  return cx.dialogs ? cx.dialogs->notice(text) : ui::Notice();
}

std::string zeros(double v, int width) {
  return text::pad_left(trade::int_text(v), static_cast<size_t>(width), '0');
}

Date date_of(store::Session& s, const char* alias, const char* field) {
  auto v = s.field(alias, field);
  return v && v->is_date() ? v->date() : Date();
}

// The four name lines of a contractor, trimmed and joined by single blanks;
// blank when the contractor is missing.
std::string names_of(Context& cx, const char* alias, double code) {
  // The seek uses order 1 with the code as six-character text, so 123 is looked for with three
  // leading blanks. An alias that is not open gives the same blank result as an unknown code.
  store::Session& s = *cx.session;
  if (!trade::is_open(s, alias) || !trade::seek_in(s, alias, 1, Value(text::str(code, 6))))
    return {};
  std::string out;
  for (int i = 1; i <= 4; ++i) {
    const std::string line = text::alltrim(txt(s, alias, "nazwa_" + std::to_string(i)));
    if (line.empty()) continue;
    out += (out.empty() ? "" : " ") + line;
  }
  return out;
}

// Joins glob_nazwa_1 to glob_nazwa_4 in the manner of names_of, skipping blank ones. rozlicz_pick
// reads them right after get_ktr has run.
std::string globals_caption(Context& cx) {
  std::string out;
  for (int i = 1; i <= 4; ++i) {
    const std::string line = text::alltrim(trade::var_text(cx, "glob_nazwa_" + std::to_string(i)));
    if (line.empty()) continue;
    out += (out.empty() ? "" : " ") + line;
  }
  return out;
}

// The index number is put straight after the table's stem: r_29730.dbf has r_297301.idx and
// r_297302.idx. pole_licz creates the indexes and pole_del erases them by this one rule, so both
// must keep using it.
fs::path index_file(const fs::path& table, int n) {
  return table.parent_path() / (table.stem().string() + std::to_string(n) + ".idx");
}

// doks\r_<seconds since midnight>, then _1, _2 ... past names in use.
fs::path free_name(Context& cx) {
  const DateTime now = cx.clock().now();
  // At 08:15:30 this is 28800 + 900 + 30 = 29730, which gives r_29730.dbf.
  const int secs = now.hour() * 3600 + now.minute() * 60 + now.second();
  const fs::path dir = data::data_file(cx, "doks");
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string base = "r_" + std::to_string(secs);
  for (int k = 0;; ++k) {
    const std::string name = k == 0 ? base : base + "_" + std::to_string(k);
    const fs::path p = store::find_case_insensitive(dir / (name + ".dbf"));
    // A leftover first index also makes a name count as taken, so a new list does not write over
    // it. The name is only chosen here; the file appears when pole_licz copies the structure.
    if (!fs::exists(p, ec) && !fs::exists(index_file(p, 1), ec)) return dir / (name + ".dbf");
  }
}

// One record of ROZL from the values of a header.
struct Row {
  Date data, termin;
  double faktura = 0, rok = 0;
  std::string opis, dokument, forma, typ, ktr_opis, system;
  double wartosc = 0, zaplacono = 0, kontrahent = 0, num_ewid = 0, magazyn = 0;
};

// Appends one row to ROZL, which must already be open, and adds its remainder to the sums. With
// 1000.00 due and 250.00 paid, unpaid grows by 750.00, and overdue by the same amount if the due
// date has passed. An overpaid document has a negative remainder and lowers the sums.
void add_row(Context& cx, const Row& r) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  const Date today = cx.clock().today();
  // The days are stored as of the day of the build; the window's grid works them out again from
  // the due date.
  const int dni = days_overdue(r.termin, today);
  const double rest = trade::r2(r.wartosc - r.zaplacono);
  s.append_blank(kAlias);
  s.replace(kAlias, {{"data", Value(r.data)},
                     {"faktura", Value(r.faktura, 0)},
                     {"rok", Value(r.rok, 0)},
                     {"opis", Value(r.opis)},
                     {"dokument", Value(r.dokument)},
                     {"termin", Value(r.termin)},
                     {"wartosc", Value(r.wartosc)},
                     {"zaplacono", Value(r.zaplacono)},
                     {"dni", Value(dni)},
                     {"forma", Value(r.forma)},
                     {"kontrahent", Value(r.kontrahent, 0)},
                     {"typ_ktr", Value(r.typ)},
                     {"ktr_opis", Value(r.ktr_opis)},
                     {"system", Value(r.system)},
                     {"num_ewid", Value(r.num_ewid, 0)},
                     {"magazyn", Value(r.magazyn, 0)}});
  z.unpaid = trade::r2(z.unpaid + rest);
  if (dni > 0) z.overdue = trade::r2(z.overdue + rest);
}

// A pass over the sales headers of `alias` (FAKT or FAKTS).
void receivables(Context& cx, const char* alias, const char* who, const char* system,
                 bool service) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  // When the header table is not open the pass adds nothing and reports nothing.
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return;
  // With one contractor chosen the name is looked up once here and reused for each row.
  const std::string one_caption = z.one ? names_of(cx, "ODB", z.code) : std::string();
  trade::AreaGuard guard(s);
  std::vector<Row> rows;
  s.scan(*wa, [&] {
    // Of the service headers only the kinds V and R enter the list; the field is trimmed before
    // the comparison.
    if (service) {
      const std::string kind = text::alltrim(txt(s, alias, "rodzaj"));
      if (kind != "V" && kind != "R") return true;
    }
    const double ktr = num(s, alias, who);
    if (z.one && ktr != z.code) return true;
    // The amount in zal_kwt lowers what is due instead of counting as paid. With wartosc 1000,
    // zal_kwt 200, zaplacono 300 and doplata 100, the row gets 800 due and 400 paid, so 400
    // remains.
    const double due = num(s, alias, "wartosc") - num(s, alias, "zal_kwt");
    const double paid = num(s, alias, "zaplacono") + num(s, alias, "doplata");
    // Only documents settled exactly are left out; overpaid ones stay in the list.
    if (trade::r2(due - paid) == 0) return true;
    Row r;
    r.data = date_of(s, alias, "data");
    r.termin = date_of(s, alias, "termin");
    r.faktura = num(s, alias, "faktura");
    r.rok = num(s, alias, "rok");
    r.opis = txt(s, alias, "opis");
    // Invoice 123 of year 5 with opis A becomes 000123/05/A.
    r.dokument = zeros(r.faktura, 6) + "/" + zeros(r.rok, 2) + "/" + r.opis;
    r.wartosc = trade::r2(due);
    r.zaplacono = trade::r2(paid);
    r.forma = txt(s, alias, "platnosc");
    r.kontrahent = ktr;
    r.typ = "O";
    r.system = system;
    r.num_ewid = num(s, alias, "num_ewid");
    // Service headers get warehouse 0; their magazyn field is not read.
    r.magazyn = service ? 0 : num(s, alias, "magazyn");
    rows.push_back(r);
    return true;
  });
  // names looked up after the pass, which a seek in ODB would not disturb anyway
  for (Row& r : rows) {
    r.ktr_opis = z.one ? one_caption : names_of(cx, "ODB", r.kontrahent);
    add_row(cx, r);
  }
}

// "tylko salda": one row per contractor (in contractor order) with its
// sums, in a cursor of ROZL's fields that the same layout prints.
bool balances(Context& cx) {
  static const store::Structure st = {
      {"DATA", 'D', 8, 0},       {"DOKUMENT", 'C', 30, 0},  {"TERMIN", 'D', 8, 0},
      {"WARTOSC", 'N', 12, 2},   {"ZAPLACONO", 'N', 12, 2}, {"DNI", 'N', 5, 0},
      {"KONTRAHENT", 'N', 6, 0}, {"KTR_OPIS", 'C', 200, 0}, {"SYSTEM", 'C', 3, 0}};
  store::Session& s = *cx.session;
  // A cursor left from an earlier print is closed first, so that the alias is free again.
  if (int a = s.area_of("ROZL_S")) s.close(a);
  trade::AreaGuard guard(s);
  if (!s.select(0) || !s.create_cursor("ROZL_S", st)) return false;
  // Area 35 must be open, which rozlicz_print has checked before calling.
  store::WorkArea* wa = s.area(kArea);
  // Contractor order is required, because the pass below compares a row only with the last group.
  // Codes read as 5, 7, 5 would give three rows instead of two.
  s.set_order(*wa, 2);
  struct Sum {
    double ktr = 0, wartosc = 0, zaplacono = 0;
    int dni = 0;
    std::string opis;
  };
  std::vector<Sum> sums;
  s.scan(*wa, [&] {
    const double ktr = num(s, kAlias, "kontrahent");
    if (sums.empty() || sums.back().ktr != ktr)
      sums.push_back({ktr, 0, 0, 0, txt(s, kAlias, "ktr_opis")});
    sums.back().wartosc += num(s, kAlias, "wartosc");
    sums.back().zaplacono += num(s, kAlias, "zaplacono");
    // The group keeps its longest delay, not a total. Rows of 100 due, 40 paid, 0 days and 200
    // due, 0 paid, 12 days give 300, 40 and 12.
    sums.back().dni = std::max(sums.back().dni, static_cast<int>(num(s, kAlias, "dni")));
    return true;
  });
  for (const Sum& x : sums) {
    s.append_blank("ROZL_S");
    // The date, document, due date and system stay blank, since a balance may cover several
    // documents from both systems.
    s.replace("ROZL_S", {{"kontrahent", Value(x.ktr, 0)},
                         {"ktr_opis", Value(x.opis)},
                         {"wartosc", Value(trade::r2(x.wartosc))},
                         {"zaplacono", Value(trade::r2(x.zaplacono))},
                         {"dni", Value(x.dni)}});
  }
  s.go_top("ROZL_S");
  return true;
}

bool has(const Registry& r, const char* name) {
  return r.find(name) != nullptr;
}

}  // namespace

// Counts whole days by Julian day number: due on 10 March, a document is 5 days late on 15 March
// and 0 days late on the 10th itself. An empty due date never counts as late.
int days_overdue(Date due, Date today) {
  if (due.empty() || due.jdn() >= today.jdn()) return 0;
  return today.jdn() - due.jdn();
}

// The state belongs to the context, not to a window, so the caller gets a reference to the shared
// object and changes to it are seen by the other functions.
Rozlicz& rozlicz(Context& cx) {
  return cx.slot<Rozlicz>();
}

void rozlicz_start(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  // The old list goes before the state is reset, because z.table holds the only record of which
  // files to erase.
  pole_del(cx);
  z = Rozlicz{};
  const fs::path dir = shell::settings::native_folder(cx, trade::var_text(cx, "ser_pth"));
  bool usable = !dir.empty();
  // One missing file settles the matter: usable stays false for the rest of the loop. An empty
  // folder skips the lookups altogether.
  for (const char* f : {"VUD.DBC", "VUD.MEM", "LOJ.MEM"}) {
    std::error_code ec;
    const fs::path p = usable ? shell::settings::file_in(dir, f) : fs::path();
    usable = usable && !p.empty() && fs::exists(p, ec);
  }
  z.vud_usable = usable;
  z.vud = usable;
}

void pole_del(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  // Area 35 is closed only when it holds ROZL, so a table open there under another alias is left
  // alone. The close comes before the erasing, while the files are still in use.
  if (store::WorkArea* wa = s.area(kArea); wa && text::upper(wa->alias) == kAlias) s.close(kArea);
  // An empty path means there is no list, so repeated calls do no harm. The error code keeps a
  // failed removal from throwing.
  if (!z.table.empty()) {
    std::error_code ec;
    fs::remove(z.table, ec);
    fs::remove(index_file(z.table, 1), ec);
    fs::remove(index_file(z.table, 2), ec);
    z.table.clear();
  }
  z.unpaid = z.overdue = 0;
  z.can_print = z.can_swap = false;
}

namespace {

// For a single contractor this is a prompt to choose one, shown until rozlicz_pick puts the name
// in its place.
void scope_caption(Rozlicz& z) {
  if (z.one)
    z.caption = std::string("wskaż ") + (z.suppliers ? "dostawcę" : "odbiorcę");
  else
    z.caption = z.suppliers ? "wszyscy dostawcy" : "wszyscy odbiorcy";
}

}  // namespace

// VUD is switched off in both directions, so on returning to customers it stays off until ticked
// again. The call to rozlicz_scope then clears the code and drops the list while keeping the
// scope.
void rozlicz_kind(Context& cx, bool suppliers) {
  Rozlicz& z = rozlicz(cx);
  z.suppliers = suppliers;
  z.vud = false;
  rozlicz_scope(cx, z.one);
}

void rozlicz_scope(Context& cx, bool one) {
  Rozlicz& z = rozlicz(cx);
  z.one = one;
  z.code = 0;
  pole_del(cx);
  // If open_qel does not answer true, the scope falls back to all contractors. The caption is
  // therefore set last, from the final value of z.one.
  if (one && !shell::lib::run_or_tell(cx, "open_qel").logical()) z.one = false;
  scope_caption(z);
}

void rozlicz_pick(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  if (!z.one) return;
  // The present code is put into glob_odb first, so that without a registered get_ktr the same
  // code is read back. The variable serves suppliers too; the letter D or O tells the picker which
  // kind is wanted.
  trade::set_var(cx, "glob_odb", Value(z.code, 0));
  if (has(cx.registry(), "get_ktr"))
    shell::lib::run_or_tell(cx, "get_ktr", {Value(1), Value(z.suppliers ? "D" : "O")});
  z.code = trade::var_num(cx, "glob_odb");
  // Code 0 means that no contractor is chosen and leaves the caption empty.
  z.caption = z.code == 0 ? std::string() : globals_caption(cx);
  // The list is dropped even when the picker returns the same code.
  pole_del(cx);
}

// Returns true once the work table stands, even if no document was found; the buttons then stay
// disabled because they depend on the record count.
bool pole_licz(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  pole_del(cx);
  store::Session& s = *cx.session;
  const fs::path table = free_name(cx);
  trade::AreaGuard guard(s);
  s.select(kArea);
  data::DbcRequest r;
  r.baza = "QEL";
  // fak_list is opened under the alias ROZL only to lend its structure. It is closed straight
  // after the copy, whether or not that worked, to free the area and alias for the work table.
  r.a_plik = "fak_list";
  r.ali = kAlias;
  if (!data::open_dbc(cx, r)) return false;
  store::CopySpec spec;
  spec.structure_only = true;
  const bool copied = store::copy_to(s, kAlias, table, spec);
  s.close(kArea);
  if (!copied) return false;
  // The path is recorded before the table is opened and indexed, so that after a failure there the
  // next pole_del can still erase the files.
  z.table = table;
  s.select(kArea);
  if (!data::open_dbf(cx, table.string(), "E", kAlias)) return false;
  // Both indexes are made on the empty table, before the rows come. The second key joins a code of
  // fixed width to a date as yyyymmdd, so text order is also number order: contractor 42 on 5
  // March 2024 gives four blanks and 4220240305.
  store::WorkArea* wa = s.area(kArea);
  if (!wa || !s.index_to(*wa, index_file(table, 1), "DTOS(data)") ||
      !s.index_to(*wa, index_file(table, 2), "STR(kontrahent,6)+DTOS(data)"))
    return false;
  // False stands for order 2, so the first swap goes to date order.
  z.date_order = false;
  pole_fill(cx);
  // The copy is made before the return to the top record. Its result is not used: the list stands
  // even when no spreadsheet could be written.
  if (z.xls) rozlicz_xls(cx);
  s.go_top(kAlias);
  const bool any = s.reccount(kAlias) > 0;
  z.can_print = any;
  z.salda_enabled = any;
  // Balances start ticked for all contractors and are not offered for one. Swapping is left out
  // for one as well, since with a single contractor both orders run by date.
  z.salda = any && !z.one;
  z.salda_editable = any && !z.one;
  z.can_swap = any && !z.one;
  return true;
}

// Runs the passes that the ticked sources and the kind call for. Suppliers come from DOST alone;
// customers come from FAKT, FAKTS or both.
void pole_fill(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  if (z.qel) {
    if (z.suppliers)
      zak_qel(cx);
    else
      fak_qel(cx);
  }
  if (!z.suppliers && z.vud) {
    // If the service tables cannot be opened the source is unticked in the state, and the rows
    // from FAKT remain.
    if (!fak_vud(cx)) z.vud = false;
  } else {
    if (z.suppliers) z.vud = false;
  }
}

void fak_qel(Context& cx) {
  ui::Notice wait = wait_text(cx, "Analiza rozrachunków systemu QEL, czekaj...");
  receivables(cx, "FAKT", "nabywca", "QEL", false);
}

bool fak_vud(Context& cx) {
  if (!data::open_vud(cx, trade::var_text(cx, "ser_pth"))) return false;
  fak_vud_pass(cx);
  return true;
}

void fak_vud_pass(Context& cx) {
  ui::Notice wait = wait_text(cx, "Analiza rozrachunków systemu VUD, czekaj...");
  // Service documents are charged to the contractor in platnik, whereas fak_qel goes by nabywca.
  receivables(cx, "FAKTS", "platnik", "VUD", true);
}

// The supplier counterpart of receivables, reading DOST and taking names from DST. What is due is
// wartosc_z with no deduction, and the document number is taken as it stands. The invoice number,
// year and opis keep their defaults of 0 and blank.
void zak_qel(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of("DOST"));
  if (!wa) return;
  ui::Notice wait = wait_text(cx, "Analiza rozrachunków systemu QEL, czekaj...");
  const std::string one_caption = z.one ? names_of(cx, "DST", z.code) : std::string();
  trade::AreaGuard guard(s);
  std::vector<Row> rows;
  s.scan(*wa, [&] {
    const double ktr = num(s, "DOST", "dostawca");
    if (z.one && ktr != z.code) return true;
    const double due = num(s, "DOST", "wartosc_z");
    const double paid = num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata");
    if (trade::r2(due - paid) == 0) return true;
    Row r;
    r.data = date_of(s, "DOST", "z_dnia");
    r.termin = date_of(s, "DOST", "termin");
    r.dokument = txt(s, "DOST", "dokument");
    r.wartosc = trade::r2(due);
    r.zaplacono = trade::r2(paid);
    r.forma = txt(s, "DOST", "platnosc");
    r.kontrahent = ktr;
    r.typ = "D";
    r.system = "QEL";
    r.num_ewid = num(s, "DOST", "num_ewid");
    r.magazyn = num(s, "DOST", "magazyn");
    rows.push_back(r);
    return true;
  });
  for (Row& r : rows) {
    r.ktr_opis = z.one ? one_caption : names_of(cx, "DST", r.kontrahent);
    add_row(cx, r);
  }
}

bool rozlicz_xls(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  const fs::path dir = shell::settings::native_folder(cx, z.folder);
  std::error_code ec;
  if (!dir.empty()) fs::create_directories(dir, ec);
  // The directory test decides, so a failed creation and an empty folder setting end in the same
  // message.
  if (dir.empty() || !fs::is_directory(dir, ec)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę utworzyć wskazane katalogu - pliku z raportem... nie będzie :)",
                       "Nic z tego...", 4);
    return false;
  }
  // Customer 123 gives rozl_odb_000123.xls and all suppliers give rozl_dst.xls. The name carries
  // no date, so a new copy replaces the earlier one.
  std::string name = z.suppliers ? "rozl_dst" : "rozl_odb";
  if (z.one) name += "_" + zeros(z.code, 6);
  const fs::path file = dir / (name + ".xls");
  ui::Notice wait = wait_text(cx, "Generowanie pliku z raportem, czekaj...");
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kArea);
  if (!wa) return false;
  // The rows are copied in contractor order, and the order in use is put back whether or not the
  // copy succeeded.
  const int order = s.order_number(*wa);
  s.set_order(*wa, 2);
  store::CopySpec spec;
  spec.type = store::CopyType::Xl5;
  fs::remove(file, ec);
  const bool ok = store::copy_to(s, kAlias, file, spec);
  s.set_order(*wa, order);
  if (ok) z.xls_file = file;
  return ok;
}

void rozlicz_swap(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kArea);
  if (!wa || !z.can_swap) return;
  z.date_order = !z.date_order;
  s.set_order(*wa, z.date_order ? 1 : 2);
  // Starts the list again from the first record of the new order.
  s.go_top(kAlias);
}

bool rozlicz_print(Context& cx) {
  Rozlicz& z = rozlicz(cx);
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(kArea);
  if (!wa || !z.can_print) return false;
  // For customer 123 the text is "odbiorca: [123]", two blanks and the caption.
  const std::string scope =
      z.one ? std::string(z.suppliers ? "dostawca: [" : "odbiorca: [") + trade::int_text(z.code) +
                  "]  " + z.caption
            : std::string(z.suppliers ? "wszyscy dostawcy" : "wszyscy odbiorcy");
  // The variables are set before print_layout runs, so that the layout finds the values of this
  // list. full_rap is the opposite of the balances tick.
  trade::set_var(cx, "na_dzien", Value(cx.clock().today()));
  trade::set_var(cx, "zakr_druk", Value(scope));
  trade::set_var(cx, "kto", Value(z.suppliers ? "D" : "O"));
  trade::set_var(cx, "full_rap", Value(!z.salda));
  trade::set_var(cx, "glob_kart", Value("C"));
  trade::set_var(cx, "rozl_suma", Value(z.unpaid));
  trade::set_var(cx, "rozl_przet", Value(z.overdue));
  // One contractor is printed by date, all of them by contractor and then date.
  s.set_order(*wa, z.one ? 1 : 2);
  s.go_top(kAlias);
  bool ok = false;
  if (z.one) {
    ok = print_layout(cx, "rozl_one", kAlias, 0);
  } else if (z.salda) {
    // When the cursor cannot be made nothing is printed; the line below closes it on either
    // outcome.
    ok = balances(cx) && print_layout(cx, "rozl_all", "ROZL_S", 0);
    if (int a = s.area_of("ROZL_S")) s.close(a);
  } else {
    ok = print_layout(cx, "rozl_all", kAlias, 0);
  }
  // Printing leaves the list in date order whatever it was before, and the flag is set to match,
  // so the next swap gives contractor order.
  z.date_order = true;
  s.set_order(*wa, 1);
  s.go_top(kAlias);
  return ok;
}

void rozlicz_close(Context& cx) {
  pole_del(cx);
}

}  // namespace qel::pos
