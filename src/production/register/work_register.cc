/*
 * Registers material movements of work orders and reads them back for display and print. rej_qorv
 * takes a number and writes the header in REJW under an exclusive lock, then writes the lines in
 * OBRW and adds their quantities to ZLP; PZ and RW go to post_work_stock instead. It leaves the
 * entry's number, date and time stamp in glob_ne, glob_data and glob_tm, from which druk_qorv
 * finds the document to print. The same three values form the key that fun_rejw seeks.
 */
#include "production/register/work_register.h"

#include <system_error>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/library/text_functions.h"
#include "data/runtime.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/core/registry.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "production/register/work_stock.h"
#include "shell/lib/resources.h"
#include "shell/lib/text.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/print_choice.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr int kRejArea = kRegisterArea, kObrArea = kLinesArea, kLockArea = 30;
constexpr const char* kPrintRows = "QORV_DRK";

// The field of ZLC_PART that a kind changes.
const char* changed_field(const std::string& tp) {
  if (tp == "PT") return "il_pot";
  if (tp == "PZ") return "il_pz";
  if (tp == "WD") return "il_wyd";
  if (tp == "ZW") return "il_zwr";
  if (tp == "M1") return "il_mm1";
  if (tp == "M2") return "il_mm2";
  if (tp == "RW") return "il_zab";
  // The null doubles as the check for an unknown kind: rej_qorv refuses it before it opens a table
  // or takes a number.
  return nullptr;
}

// Whatever occupied the area is closed first. Success needs the alias to end up in exactly this
// area, because the callers later close by area number.
bool open_in(Context& cx, int area, const char* table, const char* alias, const char* stato = "S",
             const std::string& base = "QEL", const std::string& file = {}) {
  store::Session& s = *cx.session;
  s.close(area);
  s.select(area);
  data::DbcRequest r;
  r.baza = base;
  r.a_plik = file.empty() ? std::string(table) : file;
  r.stato = stato;
  r.ali = alias;
  return data::open_dbc(cx, r) && s.area_of(alias) == area;
}

// REJ_QORV as REJW in area 91 and OBR_QORV as OBRW in 92, closed on leaving.
class RegisterTables {
 public:
  explicit RegisterTables(Context& cx) : cx_(cx), open_(open_register(cx)) {}
  // Both areas are closed even when open_ is false, since REJW may have opened before OBRW failed.
  ~RegisterTables() {
    cx_.session->close(kRejArea);
    cx_.session->close(kObrArea);
  }
  bool open() const { return open_; }

 private:
  Context& cx_;
  bool open_ = false;
};

// Warehouse 1's DUMMY held exclusively in area 30; mag_pth and the current
// database stay those of the current warehouse.
class RegisterLock {
 public:
  // The current database is noted in the initializer, before open_in asks for warehouse 1's. Since
  // the table is the same whatever the current warehouse is, stations of different warehouses
  // exclude each other here.
  explicit RegisterLock(Context& cx) : cx_(cx), db_(data::runtime(cx).current_database()) {
    store::AreaGuard guard(*cx.session);
    const Value mag_pth = cx.vars->get("mag_pth");
    held_ = open_in(cx, kLockArea, "DUMMY", "DUMMY", "E", "MAG_01\\QEL_01", "MAG_01\\DUMMY");
    cx.vars->set("mag_pth", mag_pth);
    data::runtime(cx).set_current(db_);
  }
  ~RegisterLock() { release(); }
  // May be called more than once: after an early release held_ is false, and the destructor then
  // leaves area 30 alone.
  void release() {
    if (held_) cx_.session->close(kLockArea);
    held_ = false;
  }
  bool held() const { return held_; }

 private:
  Context& cx_;
  store::Database* db_;
  bool held_ = false;
};

// The alias has to be selected before app_bl, which takes no alias and works on the selected area.
// That area stays selected on return, so callers address their other tables by alias.
bool append(Context& cx, const char* alias, const store::Fields& f) {
  store::Session& s = *cx.session;
  s.select(alias);
  data::app_bl(cx);
  return s.replace(alias, f);
}

std::string ttoc14(DateTime t) {
  return text::ttoc14(t);
}

// A folder counts when it holds druk_qorv.xml. The error code makes a failed check count as a
// missing file instead of throwing.
fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "production", [](const fs::path& t) {
             std::error_code ec;
             return fs::exists(t / "druk_qorv.xml", ec);
           }});
}

}  // namespace

// Opening REJ_QORV and OBR_QORV asks for the base QEL, so the caller's current database is put
// back whether or not both tables opened.
bool open_register(Context& cx) {
  store::Database* db = data::runtime(cx).current_database();
  store::AreaGuard guard(*cx.session);
  const bool ok =
      open_in(cx, kRejArea, "REJ_QORV", "REJW") && open_in(cx, kObrArea, "OBR_QORV", "OBRW");
  data::runtime(cx).set_current(db);
  return ok;
}

// Number 125 dated in 2024 gives "00125/24/QOR". The year comes from the document's date, not from
// the clock.
std::string register_number_text(double number, Date dat) {
  return data::strzero(number, 5) + "/" + data::strzero(dat.year() % 100, 2) + "/QOR";
}

bool rej_qorv(Context& cx, const RegisterCall& c) {
  if (!cx.session || !changed_field(c.tp)) return false;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  // The caller must have filled the operation cursor and opened ZLP; neither is opened here.
  if (!trade::is_open(s, kOperationCursor) || !trade::is_open(s, "ZLP")) return false;
  RegisterTables tables(cx);
  if (!tables.open()) return false;
  trade::init_mag(cx);
  for (const auto& [n, v] :
       std::initializer_list<std::pair<const char*, Value>>{{"mm_data", Value(c.dat)},
                                                            {"mm_dok", Value(c.dok)},
                                                            {"mm_data_dok", Value(c.zdat)},
                                                            {"mm_rodzaj", Value(c.tp)},
                                                            {"mm_brutto", Value(0)},
                                                            {"mm_litera", Value("QOR")},
                                                            {"mm_ktr", Value(9999)}})
    trade::set_var(cx, n, v);
  // This one stamp goes into the header, the lines and glob_tm. Reading the clock again for one of
  // them would break the key by which the header is found.
  const DateTime tm = cx.clock().now();
  const bool m1 = c.tp == "M1";
  RegisterLock lock(cx);
  if (!lock.held()) return false;
  const int mg = static_cast<int>(trade::var_num(cx, "mag_akt", 1));
  // post_work_stock receives the release as a callback and can end the lock before it returns; if
  // it does not, the destructor does.
  if (c.tp == "PZ" || c.tp == "RW") return post_work_stock(cx, c, mg, tm, [&] { lock.release(); });
  const double n = trade::get_fnum(cx, mg, c.tp);
  if (n < 0) return false;
  const std::string dokument = register_number_text(n, c.dat);
  // Writes one header and returns its number, with 0 standing for a failed write. The number comes
  // from next_num_ewid while the lock is held, so two stations do not draw the same one. An M1
  // calls it twice with the orders swapped, and both headers carry the same document text.
  auto entry = [&](DateTime stamp, double a, Date ad, double b, Date bd) {
    const double ne = trade::next_num_ewid(s, "REJW");
    const DateTime now = cx.clock().now();
    const bool ok = append(cx, "REJW",
                           {{"num_ewid", Value(ne, 0)},
                            {"data", Value(c.dat)},
                            {"data_rej", Value(now.date())},
                            {"godzina", Value(trade::time_of_day(now))},
                            {"time_rej", Value(stamp)},
                            {"dokument", Value(dokument)},
                            {"rodzaj", Value(c.tp)},
                            {"kontrahent", Value(9999)},
                            {"dokument_k", Value(c.dok)},
                            {"z_dnia", Value(c.zdat)},
                            {"user", Value(trade::var_text(cx, "has_user"))},
                            {"num_qorv", Value(a, 0)},
                            {"dat_qorv", Value(ad)},
                            {"num_qorv_0", Value(b, 0)},
                            {"dat_qorv_0", Value(bd)},
                            {"koment", Value(c.ops)}});
    return ok ? ne : 0.0;
  };
  const double ne = entry(tm, c.nrw, c.dtw, c.nrw2, c.dtw2);
  if (ne == 0) return false;
  DateTime tm2;
  double ne2 = 0;
  if (m1) {
    tm2 = cx.clock().now();
    if (tm2 == tm) tm2 = tm.plus_msecs(1000);  // the two documents' stamps differ
    ne2 = entry(tm2, c.nrw2, c.dtw2, c.nrw, c.dtw);
  }
  // Numbers and headers are written by now, so other stations need not wait while the lines are
  // processed.
  lock.release();
  // For an M1 these name the first entry, the one of the giving order, so that is the document
  // druk_qorv prints.
  trade::set_var(cx, "glob_ne", Value(ne, 0));
  trade::set_var(cx, "glob_data", Value(c.dat));
  trade::set_var(cx, "glob_tm", Value(tm));
  const char* field = changed_field(c.tp);
  for (s.go_top(kOperationCursor); !s.eof(kOperationCursor); s.skip(1, kOperationCursor)) {
    const double q = num(s, kOperationCursor, "ilosc");
    if (q == 0) continue;
    const double ind = num(s, kOperationCursor, "indeks");
    // An M1 of 5 pieces from order 100 to order 200 writes -5 here and takes 5 off il_mm1 of order
    // 100; the second half of the loop writes +5 for order 200. Other kinds add the quantity as it
    // stands and stop after the first half.
    append(cx, "OBRW",
           {{"indeks", Value(ind, 0)},
            {"ilosc", Value(m1 ? -q : q, 3)},
            {"rodzaj", Value(c.tp)},
            {"data", Value(c.dat)},
            {"num_ewid", Value(ne, 0)},
            {"time_rej", Value(tm)},
            {"num_qorv", Value(c.nrw, 0)},
            {"dat_qorv", Value(c.dtw)}});
    // rekord holds the record number of the ZLP row the cursor line came from. The row is
    // refreshed before the sum, so the addition starts from the stored quantity and not from an
    // older buffered one.
    if (s.go(static_cast<uint32_t>(num(s, kOperationCursor, "rekord")), "ZLP")) {
      s.refresh_record("ZLP");
      s.replace("ZLP", {{field, Value(num(s, "ZLP", field) + (m1 ? -q : q), 3)}});
    }
    if (!m1) continue;
    // The key is the order in six characters and the index in eight, so both must be padded to
    // these widths. When the receiving order lacks the material, a new row is appended and ZLP
    // stands on it for the replacement below.
    if (!trade::seek_in(s, "ZLP", 4, Value(text::str(c.nrw2, 6) + text::str(ind, 8))))
      append(
          cx, "ZLP",
          {{"num_qorv", Value(c.nrw2, 0)}, {"dat_qorv", Value(c.dtw2)}, {"indeks", Value(ind, 0)}});
    s.refresh_record("ZLP");
    s.replace("ZLP", {{"il_mm1", Value(num(s, "ZLP", "il_mm1") + q, 3)}});
    append(cx, "OBRW",
           {{"indeks", Value(ind, 0)},
            {"ilosc", Value(q, 3)},
            {"rodzaj", Value("M1")},
            {"data", Value(c.dat)},
            {"num_ewid", Value(ne2, 0)},
            {"time_rej", Value(tm2)},
            {"num_qorv", Value(c.nrw2, 0)},
            {"dat_qorv", Value(c.dtw2)}});
  }
  s.flush();
  return true;
}

std::string pok_qorv(Context& cx, double nrw, Date dtw) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* zlw = s.area("ZLW");
  if (!zlw) return "???";
  const bool at_end = s.eof("ZLW");
  const uint32_t rec = s.recno("ZLW");
  s.set_order(*zlw, 1);
  std::string out = "???";
  if (s.seek(*zlw, Value(text::str(nrw, 6) + text::dtoc(dtw)))) out = txt(s, "ZLW", "zlec_qorv");
  if (!at_end) s.go(rec, "ZLW");
  return out;
}

std::string fun_rejw(Context& cx, double ne, Date dt, DateTime tm, const std::string& tp) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* rej = s.area("REJW");
  if (!rej || !s.set_order(*rej, 2) ||
      !s.seek(*rej, Value(text::str(ne, 6) + text::dtoc(dt) + ttoc14(tm))))
    return "???";
  if (tp == "D") return text::alltrim(txt(s, "REJW", "dokument"));
  if (tp == "DK") return text::alltrim(txt(s, "REJW", "dokument_k"));
  if (tp != "K") return "";
  const double other = num(s, "REJW", "num_qorv_0");
  const std::string koment = txt(s, "REJW", "koment");
  // num_qorv_0 is filled with the second order of the call; 0 means there was none, and the remark
  // is returned without an addition.
  if (other == 0) return koment;
  std::string order, date;
  // Only the order's number is sought, without the date that follows it in the key pok_qorv uses.
  // If no order is found, the added phrase stays but its order and date are blank.
  if (trade::seek_in(s, "ZLW", 1, Value(text::str(other, 6)))) {
    order = text::alltrim(txt(s, "ZLW", "zlec_qorv"));
    const Value d = trade::val(s, "ZLW", "z_dnia");
    if (d.is_date() && !d.date().empty()) date = text::dtoc(d.date()).substr(2);
  }
  return text::alltrim(koment) + "   wg zlec." + order + " " + date;
}

bool druk_qorv(Context& cx) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  RegisterTables tables(cx);
  if (!tables.open()) return false;
  const double ne = trade::var_num(cx, "glob_ne");
  const Value dv = cx.vars->get("glob_data"), tv = cx.vars->get("glob_tm");
  const Date dt = dv.is_date() ? dv.date() : Date();
  const DateTime tm = tv.is_datetime() ? tv.datetime() : DateTime();
  // The filter on OBRW is given both as a function and as text, and the text refers to these two
  // variables by name.
  trade::set_var(cx, "newp", Value(ne, 0));
  trade::set_var(cx, "dtwp", Value(dt));
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  // Builds the document when print_on_chosen asks for it, so the tables opened above must stay
  // open until that call returns. It gives no document when the entry is missing; the default
  // empty date or stamp is simply sought like any other.
  auto make = [&]() -> std::optional<report::Document> {
    store::AreaGuard guard(s);
    store::WorkArea* rej = s.area("REJW");
    if (!rej || !s.set_order(*rej, 2) ||
        !s.seek(*rej, Value(text::str(ne, 6) + text::dtoc(dt) + ttoc14(tm))))
      return std::nullopt;
    for (const char* f : {"dokument", "dokument_k", "koment"})
      trade::set_var(cx, std::string("qor_") + f, Value(text::alltrim(txt(s, "REJW", f))));
    trade::set_var(cx, "qor_rodzaj", Value(txt(s, "REJW", "rodzaj")));
    trade::set_var(cx, "qor_zlec",
                   Value(text::alltrim(pok_qorv(cx, num(s, "REJW", "num_qorv"),
                                                trade::val(s, "REJW", "dat_qorv").date()))));
    if (!catalogue::make_cursor(
            cx, kPrintRows,
            catalogue::structure_of({"INDEKS,N,8", "NAZWA,C,50", "KOD_PROD,C,20", "ILOSC,N,12,3"})))
      return std::nullopt;
    store::WorkArea* obr = s.area("OBRW");
    s.set_filter(
        *obr,
        [&] {
          return num(s, "OBRW", "num_ewid") == ne && trade::val(s, "OBRW", "data").date() == dt;
        },
        "num_ewid = newp AND data = dtwp");
    // append selects the print cursor on each pass, which is why the loop moves and tests OBRW by
    // its alias.
    for (s.go_top("OBRW"); !s.eof("OBRW"); s.skip(1, "OBRW")) {
      const double ind = num(s, "OBRW", "indeks");
      std::string nazwa, kod;
      // An index not found in CNZ still gets its line, with a blank name and code, so the quantity
      // is not lost from the print.
      if (trade::seek_index(s, "CNZ", ind)) {
        nazwa = txt(s, "CNZ", "nazwa");
        kod = txt(s, "CNZ", "kod_prod");
      }
      append(cx, kPrintRows,
             {{"indeks", Value(ind, 0)},
              {"nazwa", Value(nazwa)},
              {"kod_prod", Value(kod)},
              {"ilosc", Value(num(s, "OBRW", "ilosc"), 3)}});
    }
    // The filter is removed before rendering, as its function refers to local variables of this
    // call.
    s.set_filter(*obr, {}, "");
    std::optional<report::Document> doc;
    const fs::path folder = layouts(cx);
    if (!folder.empty())
      if (auto l = report::read_layout(folder / "druk_qorv.xml", cx.errors())) {
        // The appends left the cursor on its last row; rendering has to start from the first.
        s.go_top(kPrintRows);
        report::AliasReportData rows(cx, {}, kPrintRows);
        doc = report::render(*l, rows);
      }
    catalogue::close_alias(cx, kPrintRows);
    return doc;
  };
  const bool printed = trade::print_on_chosen(cx, make);
  // Puts the working folder back to what it was before printing, whatever the print did to it.
  fs::current_path(here, ec);
  return printed;
}

}  // namespace qel::production

namespace qel::production {

// Missing arguments become an empty date, 0 or an empty text. A call of rej_qorv without a kind is
// therefore refused by changed_field.
void register_work_register(Registry& r) {
  auto date = [](const std::vector<Value>& a, size_t i) {
    return i < a.size() && a[i].is_date() ? a[i].date() : Date();
  };
  auto number = [](const std::vector<Value>& a, size_t i) {
    return i < a.size() ? a[i].number() : 0.0;
  };
  auto text_of = [](const std::vector<Value>& a, size_t i) {
    return i < a.size() && a[i].is_text() ? a[i].text() : std::string();
  };
  r.add("rej_qorv", [=](Context& cx, std::vector<Value>& a) {
    RegisterCall c;
    // Blanks are trimmed because the kinds are compared exactly: "PT " would match none of them.
    c.tp = text::alltrim(text_of(a, 0));
    c.dat = date(a, 1);
    c.dok = text_of(a, 2);
    c.zdat = date(a, 3);
    c.ops = text_of(a, 4);
    c.nrw = number(a, 5);
    c.dtw = date(a, 6);
    c.nrw2 = number(a, 7);
    c.dtw2 = date(a, 8);
    return Value(rej_qorv(cx, c));
  });
  // The argument at position 4 is accepted but not passed on; the last value comes from position
  // 5.
  r.add("upd_mgw", [=](Context& cx, std::vector<Value>& a) {
    return Value(upd_mgw(cx, {text::alltrim(text_of(a, 0)), number(a, 1), number(a, 2),
                              number(a, 3), number(a, 5)}));
  });
  r.add("druk_qorv", [](Context& cx, std::vector<Value>&) { return Value(druk_qorv(cx)); });
  r.add("pok_qorv", [=](Context& cx, std::vector<Value>& a) {
    return Value(pok_qorv(cx, number(a, 0), date(a, 1)));
  });
  r.add("fun_rejw", [=](Context& cx, std::vector<Value>& a) {
    const DateTime tm = a.size() > 2 && a[2].is_datetime() ? a[2].datetime() : DateTime();
    return Value(fun_rejw(cx, number(a, 0), date(a, 1), tm, text::alltrim(text_of(a, 3))));
  });
}

}  // namespace qel::production
