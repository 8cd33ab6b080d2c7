/*
 * Prints two documents by setting named variables, copying the ROB lines into the cursor DOK_DR
 * and rendering an XML layout over it, to a printer or a PDF. Both prints check that they are
 * enabled and that ROB is open, then hold a PrintScope and an OwnNames while they work. The
 * internal invoice takes its amounts from the view; the ZW document reads them from the current
 * REJ record, so REJ must still stand on the ZW when it is called.
 */
#include "deliveries/settled_prints.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/files.h"
#include "deliveries/settled_view.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/cursor_sets.h"
#include "shell/lib/letterhead_images.h"
#include "shell/lib/vat_footer.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/print_choice.h"
#include "trade/documents/print_cursor.h"
#include "trade/documents/print_scope.h"
#include "trade/documents/stock_layouts.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

namespace {

// The print's own names beyond the header sets, given back afterwards.
class OwnNames {
 public:
  // Keeps a copy of each name that has a value now. A name without one gets no entry in kept_, and
  // that gap later tells the destructor to release it.
  OwnNames(Context& cx, std::vector<std::string> names) : cx_(cx), names_(std::move(names)) {
    for (const std::string& n : names_)
      if (const Value* v = cx.vars->find(n)) kept_[n] = *v;
  }
  // Names that existed get their old value back; names the print brought in are released, so they
  // do not linger after it.
  ~OwnNames() {
    for (const std::string& n : names_) {
      auto it = kept_.find(n);
      if (it != kept_.end())
        cx_.vars->set(n, it->second);
      else
        cx_.vars->release(n);
    }
  }
  OwnNames(const OwnNames&) = delete;
  OwnNames& operator=(const OwnNames&) = delete;

 private:
  Context& cx_;
  std::vector<std::string> names_;
  std::map<std::string, Value> kept_;
};

void set(Context& cx, const std::string& name, Value v) {
  cx.vars->set(name, std::move(v));
}

// ROB copied into DOK_DR; `new_prices` puts the new purchase price in cenar.
bool copy_rows(Context& cx, bool new_prices) {
  store::Session& s = *cx.session;
  // An earlier ZW print leaves DOK_DR open, so it is closed before a new cursor of that name is
  // made.
  shell::lib::close_set(cx, "DOK_DR");
  const store::WorkArea* rob = s.area("ROB");
  if (!rob) return false;
  const store::Structure fields = rob->table->fields();
  trade::AreaGuard area(cx);
  s.select(0);
  if (!s.create_cursor("DOK_DR", fields)) return false;
  store::KeepPlace keep(s, "ROB");
  s.scan(*s.area("ROB"), [&] {
    store::Fields row;
    for (const auto& f : fields)
      if (auto v = s.field("ROB", f.name)) row.emplace_back(f.name, *v);
    s.append_blank("DOK_DR");
    s.replace("DOK_DR", row);
    // Has to follow the full replace, which has just put the old price from ROB in cenar. ROB
    // itself stays unchanged.
    if (new_prices) s.replace("DOK_DR", {{"cenar", Value(num(s, "ROB", "n_cenar"), 2)}});
    return true;
  });
  s.go_top("DOK_DR");
  return true;
}

// Reads the layout and renders it from the first DOK_DR row. An unreadable layout gives nullopt,
// which print turns into false for a PDF.
std::optional<report::Document> render(Context& cx, const char* layout_name) {
  auto layout = report::read_layout(trade::stock_layouts(cx) / layout_name, cx.errors());
  if (!layout) return std::nullopt;
  cx.session->go_top("DOK_DR");
  report::AliasReportData data(cx, {}, "DOK_DR");
  return report::render(*layout, data);
}

bool print(Context& cx, const char* layout_name, const fs::path& pdf) {
  // The working directory is put back whatever the print did to it; the error_code form keeps a
  // failure there from throwing and from changing the result.
  const fs::path back = fs::current_path();
  bool done = false;
  if (pdf.empty()) {
    done = trade::print_on_chosen(cx, [&] { return render(cx, layout_name); });
  } else {
    auto doc = render(cx, layout_name);
    done = doc && report::write_pdf(*doc, pdf, cx.errors());
  }
  std::error_code ec;
  fs::current_path(back, ec);
  return done;
}

// The supplier is looked up by its code as six-character text, and DST returns to its place
// afterwards. The text is empty when DST is closed or the code is not found; the lines are parted
// by "\r".
std::string supplier_lines(Context& cx, double code) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "DST")) return {};
  store::KeepPlace keep(s, "DST");
  if (!trade::seek_in(s, "DST", 1, Value(text::str(code, 6)))) return {};
  auto t = [&s](const char* f) { return text::alltrim(txt(s, "DST", f)); };
  return t("nazwa_1") + " " + t("nazwa_2") + "\r" + t("nazwa_3") + "\r" + t("nazwa_4") +
         "\rNIP: " + t("nip");
}

// Both prints save and restore this whole list, even the names just one of them sets. A further
// variable that PrintScope does not give back belongs here too.
const std::vector<std::string> kOwn = {"u_nr",    "u_dt",    "u_dok",     "u_dok_dat", "u_waluta",
                                       "u_kurs1", "u_kurs2", "u_tabela1", "u_tabela2", "u_ktr_opis",
                                       "src_l0",  "src_l1",  "src_l2",    "mech_opis", "ff_id",
                                       "org",     "nr_kopi", "bez_cen"};

}  // namespace

// Returns false before touching any variable when the purchase is not from the EU or ROB is
// closed.
bool print_internal_invoice(Context& cx, const SettledView& v, const fs::path& pdf) {
  if (!v.internal_print_enabled() || !trade::is_open(*cx.session, "ROB")) return false;
  // Both guards must be named locals that live to the end of the function. They go in reverse
  // order, so the own names are given back before the scope ends.
  trade::PrintScope scope(cx);
  OwnNames own(cx, kOwn);
  const SettledHead& h = v.head();
  const RateBlock& f = v.final_block();
  trade::init_mag(cx);
  set(cx, "mm_unia", Value("U"));
  set(cx, "ff_id", Value(0));
  set(cx, "nr_kopi", Value(1));
  set(cx, "bez_cen", Value(false));
  set(cx, "u_nr", Value(h.num_wewn, 0));
  set(cx, "u_dt", Value(h.z_dnia));
  set(cx, "u_dok", Value(h.dokument));
  set(cx, "u_dok_dat", Value(h.z_dnia));
  set(cx, "u_waluta", Value(v.waluta()));
  set(cx, "u_kurs1", Value(v.kurs(), 6));
  set(cx, "u_kurs2", Value(v.kurs(), 6));
  const std::string tab = text::alltrim(v.tabela()) + " z dnia: " + text::dtoc(v.tab_data());
  set(cx, "u_tabela1", Value(tab));
  set(cx, "u_tabela2", Value(tab));
  set(cx, "mm_ktr", Value(h.dostawca, 0));
  set(cx, "u_ktr_opis", Value(supplier_lines(cx, h.dostawca)));
  // 19, 12 and 2 are not handed over; the gross total holds them.
  std::vector<shell::lib::VatLine> rows;
  // Every slot gets its mm_r, and every positive one its mm_v, zeros included, so that no amount
  // from an earlier document shows up in this one.
  for (int i = 0; i < kSlots; ++i) {
    const std::string sl = slot_suffix(i);
    const int rate = kSlotRate[static_cast<size_t>(i)];
    const bool left_out = rate == 19 || rate == 12 || rate == 2;
    const double net = left_out ? 0 : f.net[static_cast<size_t>(i)];
    // The slot test comes before f.vat is read, because only the first kPositive slots carry VAT.
    const double vat = left_out || i >= kPositive ? 0 : f.vat[static_cast<size_t>(i)];
    set(cx, "mm_r" + sl, Value(net, 2));
    if (i < kPositive) set(cx, "mm_v" + sl, Value(vat, 2));
    // The footer gets a row just for slots with a net: 100.00 at 23 with VAT 23.00 gives {23, 100,
    // 23}, and an empty slot gives none.
    if (net != 0) rows.push_back({static_cast<double>(rate), net, vat});
  }
  set(cx, "mm_brutto", Value(f.gross(), 2));
  trade::set_vat_footer(cx, rows, 'S');
  // With true the lines carry n_cenar, the price of the final invoice, in place of the delivery
  // price.
  if (!copy_rows(cx, true)) return false;
  const bool done = print(cx, "dok_drfw.xml", pdf);
  shell::lib::close_set(cx, "DOK_DR");
  return done;
}

// Totals come from two places: mm_netto and mm_vat are counted from the ROB lines, while the
// amounts per rate, mm_nettov and mm_brutto come from the REJ record of the ZW.
bool print_zw_document(Context& cx, const SettledView& v, const fs::path& pdf) {
  store::Session& s = *cx.session;
  if (!v.zw_print_enabled() || !trade::is_open(s, "ROB")) return false;
  trade::PrintScope scope(cx);
  OwnNames own(cx, kOwn);
  shell::lib::set_letterhead_images(cx);
  trade::init_mag(cx);
  {
    // The inner block ends the KeepPlace, so ROB is back on its row before copy_rows scans it
    // again.
    store::KeepPlace keep(s, "ROB");
    s.scan(*s.area("ROB"), [&] {
      trade::count_vat(cx, num(s, "ROB", "ilosc"), num(s, "ROB", "cenar"), num(s, "ROB", "vat"),
                       std::string("M"));
      return true;
    });
  }
  // The totals left by count_vat over the lines, read out here and set again below with two
  // decimals.
  const double netto = trade::var_num(cx, "mm_netto"), vat_sum = trade::var_num(cx, "mm_vat");
  // Sums over the slots, rounded once at the end: nets of 100.00 and VAT of 23.00 give mm_nettov
  // 100.00 and mm_brutto 123.00.
  double nets = 0, vats = 0;
  for (int i = 0; i < kSlots; ++i) {
    const std::string sl = slot_suffix(i);
    // REJ is not sought here. SettledView leaves it on the ZW's record, and moving it between the
    // two would print another entry's amounts.
    const double n = num(s, "REJ", "wart_r_" + sl);
    nets += n;
    set(cx, "mm_r" + sl, Value(n, 2));
    if (i < kPositive) {
      const double t = num(s, "REJ", "vat_" + sl);
      vats += t;
      set(cx, "mm_v" + sl, Value(t, 2));
    }
  }
  const SettledHead& h = v.head();
  set(cx, "ff_id", Value(num(s, "REJ", "num_ewid"), 0));
  set(cx, "mm_unia", Value(""));
  set(cx, "mech_opis", Value(""));
  set(cx, "mm_nettop", Value(num(s, "REJ", "wart_z"), 2));
  set(cx, "mm_nettov", Value(trade::r2(nets), 2));
  set(cx, "mm_brutto", Value(trade::r2(nets + vats), 2));
  set(cx, "mm_netto", Value(netto, 2));
  set(cx, "mm_vat", Value(vat_sum, 2));
  set(cx, "mm_numer", Value(h.p_num, 0));
  set(cx, "mm_rok", Value(h.p_rok, 0));
  set(cx, "mm_litera", Value(text::alltrim(h.p_opis)));
  set(cx, "mm_dop", Value(text::alltrim(h.p_dop)));
  set(cx, "mm_data", trade::val(s, "REJ", "data"));
  set(cx, "mm_rodzaj", Value(text::alltrim(txt(s, "REJ", "rodzaj"))));
  set(cx, "mm_dok", Value(text::rtrim(txt(s, "REJ", "dokument_k"))));
  set(cx, "mm_data_dok", trade::val(s, "REJ", "z_dnia"));
  set(cx, "mm_ktr", Value(num(s, "REJ", "kontrahent"), 0));
  set(cx, "mm_uwagi", trade::val(s, "REJ", "uwagi"));
  set(cx, "glob_kat_op", Value(""));
  set(cx, "org", Value(true));
  set(cx, "nr_kopi", Value(1));
  set(cx, "kor_ops", Value("KOREKTA KOSZTU WŁASNEGO"));
  set(cx, "kor_pds",
      Value("dokument źródłowy: " + text::alltrim(h.dokument) + " z dn." + text::dtoc(h.z_dnia)));
  // With false the lines keep cenar as ROB has it, the price of the delivery.
  if (!copy_rows(cx, false)) return false;
  // The index needs the filled cursor and has to be there before render goes to the first row,
  // since it sets the order of the printed lines.
  s.index_on(*s.area("DOK_DR"), "dr1", trade::stock_line_key(cx, 2));
  // The print cursor stays open after the print.
  return print(cx, "dok_dpzk.xml", pdf);
}

}  // namespace qel::deliveries
