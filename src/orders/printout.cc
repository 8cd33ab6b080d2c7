/*
 * Turns the order under the ZMA_D pointer and its lines in RZMP_D into a printable document in two
 * steps. prepare_order_print sets the named values, fills in prices and builds the DOK_DR cursor,
 * then returns a layout name. order_document renders that layout over DOK_DR and closes the
 * cursor, so each document needs its own preparation first. An empty layout name carries failure
 * from the first step to the second.
 */
#include "orders/printout.h"

#include <vector>

#include "data/files.h"
#include "orders/order_tables.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/resources.h"
#include "shell/services/state.h"
#include "trade/documents/prices.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::orders {

using trade::num;
using trade::set_var;
using trade::txt;
using trade::val;
using trade::var_num;
using trade::var_text;

namespace {

namespace fs = std::filesystem;

// Puts the process back in the data folder on every way out of the scope that holds it. An error
// is swallowed in ec, because a destructor must not throw.
struct BackToData {
  Context& cx;
  ~BackToData() {
    std::error_code ec;
    if (!cx.data_dir().empty()) fs::current_path(cx.data_dir(), ec);
  }
};

// The delivery address, operator data and serial number of a partner's info.
void info_parts(Context& cx, const std::string& info) {
  // All five lines and the serial number are blanked first, so a shorter address does not print
  // the tail of the previous order's.
  for (int i = 1; i <= 5; ++i) set_var(cx, "line_del" + std::to_string(i), Value(""));
  set_var(cx, "ser_num", Value(""));
  // The text is split only when all three markers are there in rising order; otherwise the whole
  // of it goes to dane_op. For example "@1@Street 1#Town@2@op@3@77" gives line_del1 "Street 1",
  // line_del2 "Town", dane_op "op" and ser_num "77".
  const size_t a = info.find("@1@"), b = info.find("@2@"), c = info.find("@3@");
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos || b < a ||
      c < b) {
    set_var(cx, "dane_op", Value(info));
    return;
  }
  std::string addr = info.substr(a + 3, b - a - 3);
  // Address lines are parted by '#'. Text after a fifth line is dropped, and the loop ends early
  // at the last piece.
  for (int i = 1; i <= 5; ++i) {
    const size_t h = addr.find('#');
    set_var(cx, "line_del" + std::to_string(i), Value(addr.substr(0, h)));
    if (h == std::string::npos) break;
    addr = addr.substr(h + 1);
  }
  set_var(cx, "dane_op", Value(info.substr(b + 3, c - b - 3)));
  set_var(cx, "ser_num", Value(info.substr(c + 3)));
}

}  // namespace

std::string prepare_order_print(Context& cx, double ktr, const std::string& zz_typ) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "RZMP_D") || !trade::is_open(s, "ZMA_D") || s.eof("ZMA_D")) return "";
  trade::AreaGuard guard(cx);
  // The price work below moves the CN pointer, so its record is kept and restored before the
  // layout is chosen. Zero means there is nothing to restore.
  const uint32_t cn_rec = trade::is_open(s, "CN") ? s.recno("CN") : 0;
  const std::string param = var_text(cx, "std_param");
  // String positions count from 0 here, so this is the 28th character of std_param; a shorter
  // string leaves the mode off.
  const bool qv = param.size() > 27 && param[27] == '1';
  shell::lib::set_letterhead_images(cx);
  set_var(cx, "zz_numer", Value(num(s, "ZMA_D", "zamowienie"), 0));
  set_var(cx, "zz_rok", Value(num(s, "ZMA_D", "rok"), 0));
  set_var(cx, "zz_data", Value(val(s, "ZMA_D", "data").date()));
  set_var(cx, "zz_opis", Value(txt(s, "ZMA_D", "opis")));
  set_var(cx, "zz_id", Value(num(s, "ZMA_D", "num_ewid"), 0));
  set_var(cx, "zz_src", Value(txt(s, "ZMA_D", "zam_ktr")));
  set_var(cx, "dane_zam", Value(txt(s, "ZMA_D", "zam_ktr")));
  set_var(cx, "zz_dos", Value(txt(s, "ZMA_D", "dost_data")));
  set_var(cx, "zz_baz", Value(txt(s, "ZMA_D", "dost_baza")));
  set_var(cx, "zz_spo", Value(txt(s, "ZMA_D", "dost_spos")));
  set_var(cx, "zz_pla", Value(txt(s, "ZMA_D", "dost_plat")));
  set_var(cx, "zz_typ", Value(zz_typ));
  const std::string wal = currency_or_pln(text::alltrim(txt(s, "ZMA_D", "waluta_r")));
  set_var(cx, "wal_r", Value(wal));
  const std::string typ = txt(s, "ZMA_D", "typ_zam");
  set_var(cx, "bez_cen", Value(typ == "B" ? "T" : "N"));
  for (int i = 1; i <= 6; ++i) set_var(cx, "zz_uwag" + std::to_string(i), Value(""));
  set_var(cx, "dane_ktrn", Value(""));
  set_var(cx, "line_adr_dod", Value(""));
  info_parts(cx, txt(s, "ZMA_D", "info"));
  // The buffer takes the lines as they stand, before prices are filled in.
  vars::Array* buf = cx.vars->array("tb_buf");
  size_t n = 0;
  // Record numbers are gathered once, and the loops below go to each by number, so lookups and
  // replaces cannot disturb the walk.
  std::vector<uint32_t> rows;
  s.scan(*s.area("RZMP_D"), [&] {
    rows.push_back(s.recno("RZMP_D"));
    return true;
  });
  for (uint32_t r : rows) {
    s.go(r, "RZMP_D");
    // Lines beyond the buffer's fixed size are left out of tb_buf but still reach DOK_DR. Rows of
    // the buffer count from 1, hence the increment before the first set.
    if (buf && n < buf->rows()) {
      ++n;
      buf->set(n, 1, Value(num(s, "RZMP_D", "indeks"), 0));
      buf->set(n, 2, Value(num(s, "RZMP_D", "ilosc")));
      buf->set(n, 3, Value(num(s, "RZMP_D", "cenar")));
    }
  }
  set_var(cx, "lp_buf", Value(static_cast<double>(n), 0));
  double netto = 0, brutto = 0;
  for (uint32_t r : rows) {
    s.go(r, "RZMP_D");
    const double ind = num(s, "RZMP_D", "indeks");
    double cenar = num(s, "RZMP_D", "cenar"), cenas = num(s, "RZMP_D", "cenas");
    const bool card = trade::is_open(s, "CN") && trade::seek_index(s, "CN", ind);
    const std::string org = card ? txt(s, "CN", "nazwa_brd") : std::string();
    const std::string grupa = card ? text::substr(txt(s, "CN", "uzup"), 2, 2) : std::string();
    const double vat = card ? num(s, "CN", "vat") : 0;
    // A price already on the line is kept unless qv is on. With qv both prices come from DEW and
    // become 0 when the item is not there; without it a missing goods card leaves the line's
    // prices as they stand.
    if (cenar <= 0 || qv) {
      if (qv) {
        const bool dew = trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind);
        cenas = dew ? num(s, "DEW", "cenar") : 0;
        cenar = dew ? num(s, "DEW", "cenat") : 0;
      } else if (card) {
        cenas = text::val(trade::test_cena(cx, ind, "D"));
        // The card is found again so that the second test_cena starts from this item wherever the
        // first left the CN pointer.
        trade::seek_index(s, "CN", ind);
        cenar = text::val(trade::test_cena(cx, ind, "Z"));
      }
    }
    s.go(r, "RZMP_D");
    // The prices go into RZMP_D itself, before the rows are copied to DOK_DR. A later print
    // without qv finds them above zero and keeps them.
    s.replace("RZMP_D", {{"nazwa_org", Value(org)},
                         {"grupa", Value(grupa)},
                         {"cenar", Value(cenar, 2)},
                         {"cenas", Value(cenas, 2)}});
    // Net and VAT are rounded per line and then summed. A quantity of 3 at 2.50 with 20 percent
    // VAT adds 7.50 to netto and 9.00 to brutto; without a goods card VAT counts as 0.
    const double v = trade::r2(num(s, "RZMP_D", "ilosc") * cenar);
    netto += v;
    brutto += v + (vat > 0 ? trade::r2(v * vat / 100) : 0);
  }
  set_var(cx, "zz_netto", Value(trade::r2(netto), 2));
  set_var(cx, "zz_brutto", Value(trade::r2(brutto), 2));
  set_var(cx, "zz_vat", Value(trade::r2(brutto - netto), 2));
  // The supplier.
  const bool dst =
      trade::is_open(s, "DST") && trade::seek_in(s, "DST", 1, Value(text::str(ktr, 6)));
  auto d = [&](const char* f) { return dst ? text::alltrim(txt(s, "DST", f)) : std::string(); };
  set_var(cx, "ops_dst",
          Value(d("nazwa_1") + "\n" + d("nazwa_2") + "\n" + d("nazwa_3") + " " + d("nazwa_4")));
  set_var(cx, "ops_nip", Value(dst ? txt(s, "DST", "nip") : std::string()));
  // Supplier 123 is shown as "[000123]".
  set_var(cx, "ops_kod", Value("[" + text::pad_left(trade::int_text(ktr), 6, '0') + "]"));
  set_var(cx, "ops_nkod", Value(dst ? txt(s, "DST", "nasz_kod") : std::string()));
  // The print cursor in the order position 2 of std_param asks for.
  if (const int a = s.area_of("DOK_DR")) s.close(a);
  s.select(0);
  if (!s.create_cursor("DOK_DR", s.area("RZMP_D")->table->fields())) return "";
  // DOK_DR has the same fields as RZMP_D, so rows are copied by field name.
  for (uint32_t r : rows) {
    s.go(r, "RZMP_D");
    trade::Fields row;
    for (const store::FieldDef& f : s.area("RZMP_D")->table->fields())
      if (auto v = s.field("RZMP_D", f.name)) row.emplace_back(f.name, *v);
    if (s.append_blank("DOK_DR")) s.replace("DOK_DR", row);
  }
  const char p2 = param.size() > 1 ? param[1] : ' ';
  // The second character of std_param picks the print order: 1 or 2 sorts by kod_prod, 3 by nazwa,
  // and anything else by indeks as an 8-character string.
  const std::string key = p2 == '1' || p2 == '2' ? "kod_prod"
                          : p2 == '3'            ? "nazwa"
                                                 : "STR(indeks,8)";
  store::WorkArea* dr = s.area("DOK_DR");
  s.index_on(*dr, "dr1", key);
  s.go_top("DOK_DR");
  if (cn_rec) s.go(cn_rec, "CN");
  // The order of these tests is the priority: qv wins over the order's type, and the type over the
  // currency. A type "E" order in a foreign currency therefore gets zam_del, not zam_drkl.
  if (qv) return "zam_dqv";
  if (typ == "E" || typ == "T") return "zam_del";
  return wal == "PLN" ? "zam_d" : "zam_drkl";
}

fs::path order_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "orders", [](const fs::path& t) {
             std::error_code ec;
             // A folder counts as the layouts' folder only if zam_d.xml is in it.
             return fs::exists(t / "zam_d.xml", ec);
           }});
}

std::optional<report::Document> order_document(Context& cx, const std::string& layout) {
  // Declared first, so it is destroyed last and the folder is reset after the other locals are
  // gone.
  BackToData back{cx};
  trade::AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (layout.empty() || !trade::is_open(s, "DOK_DR")) return std::nullopt;
  auto l = report::read_layout(order_layouts(cx) / (layout + ".xml"), cx.errors());
  if (!l) return std::nullopt;
  s.go_top("DOK_DR");
  report::AliasReportData rows(cx, {}, "DOK_DR");
  auto doc = report::render(*l, rows);
  // The cursor is used up by a successful render. A second call without a new prepare_order_print
  // finds no DOK_DR and returns nothing.
  if (const int a = s.area_of("DOK_DR")) s.close(a);
  return doc;
}

bool print_order(Context& cx, double ktr, const std::string& zz_typ) {
  // Without a dialog service there is no way to choose a printer, so nothing is prepared and the
  // line prices stay untouched.
  if (!cx.dialogs) return false;
  const std::string layout = prepare_order_print(cx, ktr, zz_typ);
  return trade::print_on_chosen(cx, [&] { return order_document(cx, layout); });
}

bool print_order_pdf(Context& cx, double ktr, const std::string& zz_typ, const fs::path& file) {
  auto doc = order_document(cx, prepare_order_print(cx, ktr, zz_typ));
  return doc && report::write_pdf(*doc, file, cx.errors());
}

}  // namespace qel::orders
