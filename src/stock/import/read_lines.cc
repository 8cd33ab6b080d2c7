/*
 * Fills the document's line table DOK from the whole warehouse, from the item buffer or through an
 * import window. The first two append the lines here, taking or returning available stock where
 * needed; the third prepares cursors and mb_* variables, runs the window and lets import_done
 * collect the result. All three ways end by fixing the document kind if lines came in and by
 * recounting the totals.
 */
#include "stock/import/read_lines.h"

#include <QDialog>
#include <QPointer>
#include <algorithm>

#include "data/catalogue/catalogue.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "stock/import/imp_settings.h"
#include "stock/import/row_card.h"
#include "stock/window/m_rob_zak_window.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

const char* const kKindButtons[] = {"bt_pz", "bt_pzk", "bt_pw",  "bt_pwk", "bt_rw",  "bt_rwk",
                                    "bt_dw", "bt_dwk", "bt_mmp", "bt_mmm", "bt_mmk", "bt_zl"};

// Both fill buttons do nothing once mm_rejestr is set.
bool in_preparation(Desk& d) {
  return !trade::var_flag(d.cx(), "mm_rejestr");
}

void whole_warehouse(Desk& d) {
  Context& cx = d.cx();
  store::Session& s = *cx.session;
  const std::string k = d.text("pole_typ");
  const bool rw = k == "RW.";
  if (!d.ask(rw ? "Czy rzeczywiście chcesz przygotować dokument, który rozchoduje cały magazyn?"
                : "Czy rzeczywiście chcesz przygotować dokument, który przesunie cały magazyn?",
             "Jesteś pewien?!"))
    return;
  // A number typed in pole_lok is taken as a supplier number. It is read before the loop, which
  // overwrites that field with locations.
  const double n = text::val(d.text("pole_lok"));
  bool limit = false;
  if (n != 0)
    limit = d.ask(
        "Czy chcesz ograniczyć operację do towarów dostawcy o numerze: " + trade::int_text(n) + "?",
        "Na pewno wszystkie towary?");
  store::WorkArea* mg = s.area("MG");
  if (!mg || !s.area(kDokArea)) return;
  trade::AreaGuard guard(cx);
  s.set_order(*mg, 1);
  const Date source = d.date("pole_datas");
  bool any = false;
  for (bool more = s.go_top("MG"); more && !s.eof("MG"); more = s.skip(1, "MG")) {
    const double ind = num(s, "MG", "indeks");
    const uint32_t rec = s.recno("MG");
    const bool goods = trade::seek_index(s, "CN", ind);
    // The lookup in CN may move MG, so the row is set again before its fields are read and the
    // loop skips on.
    s.go(rec, "MG");
    if (goods && txt(s, "CN", "zestaw") == "Z") continue;
    // Under the supplier limit an item without a catalogue card is left out too, since its
    // supplier is unknown.
    if (limit && (!goods || num(s, "CN", "dostawca") != n)) continue;
    const double stan = num(s, "MG", "stan");
    // The smaller of the two stocks is used, not below zero: stan 10 and stan_dp 7 give 7, stan_dp
    // -2 gives 0 and the row is skipped.
    const double q = std::max(0.0, std::min(stan, num(s, "MG", "stan_dp")));
    if (q <= 0) continue;
    // The call names no item, so MG must stand on the row whose stock is taken.
    move_available(s, -q);
    // Average cost per unit: stan_wz 250 for stan 10 gives 25.
    const double cost = stan != 0 ? trade::r2(num(s, "MG", "stan_wz") / stan) : 0;
    const std::string lokal = txt(s, "MG", "lokal");
    const double cenas = text::val(trade::test_cena(cx, ind, "D"));
    s.go(rec, "MG");
    const double gwar = goods ? num(s, "CN", "gwar") : 0;
    trade::Fields f = {{"indeks", Value(ind, 0)},  {"ilosc", Value(q, 3)},
                       {"cenas", Value(cenas, 4)}, {"cenaz", Value(cost, 4)},
                       {"cenar", Value(cost, 4)},  {"cenat", Value(cost, 4)},
                       {"waluta", Value("PLN")},   {"lokal", Value(lokal)}};
    // gwar counts units of 30 days: 12 sets the expiry 360 days after the source date.
    if (!source.empty() && gwar != 0)
      f.push_back({"data_waz", Value(source.plus_days(static_cast<int>(30 * gwar)))});
    if (goods) {
      for (const char* name : {"nazwa", "kod_prod", "jedn_miary"})
        f.push_back({name, Value(txt(s, "CN", name))});
      f.push_back({"vat", Value(num(s, "CN", "vat"), 0)});
    }
    s.append_blank("DOK");
    s.replace("DOK", f);
    any = true;
    // The entry fields are left showing the last line added.
    d.set("pole_indeks", Value(ind, 0));
    d.set("pole_nazwa_1", Value(goods ? txt(s, "CN", "nazwa") : std::string()));
    d.set("pole_kod_prod", Value(goods ? txt(s, "CN", "kod_prod") : std::string()));
    d.set("pole_ilosc", Value(q, 3));
    d.set("pole_cenar", Value(cost, 4));
    d.set("pole_lok", Value(text::rtrim(lokal)));
  }
  if (any) lines_fix_kind(d);
  s.go_top("DOK");
  d.totals();
  d.changed();
}

// What the reading ends with once the import window has closed: the header
// read from the file into the document's, IMPMR closed, the kind fixed when
// lines came in, and the totals.
void import_done(Desk& d, uint32_t lines, int before) {
  Context& cx = d.cx();
  store::Session& s = *cx.session;
  const std::string mb_dok = trade::var_text(cx, "mb_dok");
  // An empty mb_dok means the file gave no header, and the document's own header stays as it is.
  if (!mb_dok.empty()) {
    d.set("pole_dok", Value(mb_dok));
    d.check_source_document(false);
    d.set("pole_datas", cx.vars->get("mb_dok_dat"));
    d.set("pole_termin", cx.vars->get("mb_termin"));
    d.set("pole_ktr", Value(trade::var_num(cx, "mb_ktr"), 0));
  }
  if (const int impmr = s.area_of("IMPMR")) s.close(impmr);
  // More rows than before the window opened means that lines came in.
  if (s.area(kDokArea) && s.reccount("DOK") > lines) lines_fix_kind(d);
  d.fun_zap_mag();
  s.select(before);
  d.totals();
  d.changed();
}

void file_import(Desk& d) {
  Context& cx = d.cx();
  store::Session& s = *cx.session;
  const std::string k = d.text("pole_typ");
  // The settings come first, as imp_typ decides below which window opens.
  load_imp(cx, d.warehouse());
  const std::string typ = trade::var_text(cx, "imp_typ", "M");
  const int before = s.current();
  if (!create_import_cursors(cx)) return;
  const uint32_t lines = s.area(kDokArea) ? s.reccount("DOK") : 0;
  // Cleared before the window runs, so that import_done does not take over the header of an
  // earlier import.
  trade::set_var(cx, "mb_dok", Value(std::string()));
  trade::set_var(cx, "mb_dok_dat", Value(Date()));
  trade::set_var(cx, "mb_termin", Value(Date()));
  trade::set_var(cx, "mb_ktr", Value(trade::var_num(cx, "cen_dost"), 0));
  trade::set_var(cx, "mb_forma", Value(std::string()));
  trade::set_var(cx, "mb_wal", Value(std::string()));
  const std::string window = typ == "D" && k == "PZ." ? "read_plk" : "read_z_plk";
  d.run_named(window, {Value(k)});
  // Without a display the window is left open for a script to drive: the
  // document takes the list when the window ends.
  auto* open = cx.windows ? qobject_cast<QDialog*>(cx.windows->current(window)) : nullptr;
  // The window has already ended, so the result is collected at once.
  if (!open) return import_done(d, lines, before);
  QPointer<MRobZak> frame = cx.windows->find_as<MRobZak>("zak_obj");
  const bool framed = frame && &frame->desk() == &d;
  Desk* desk = &d;
  QObject::connect(
      open, &QDialog::finished, open,
      [frame, framed, desk, lines, before] {
        // A desk outside the frame is held by plain pointer and must outlive the window.
        if (!framed) return import_done(*desk, lines, before);
        if (!frame) return;
        // The frame's fields go into its desk before the import changes it and are shown again
        // afterwards. The QPointer is null when the frame has been destroyed, and then nothing is
        // touched.
        frame->pull();
        import_done(frame->desk(), lines, before);
        frame->push();
      },
      Qt::SingleShotConnection);
}

}  // namespace

bool create_import_cursors(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  const store::Structure impmr = {{"LINE_MB", 'C', 250, 0, 0}, {"LINE_DOD", 'C', 250, 0, 0}};
  const std::pair<const char*, store::Structure> cursors[] = {
      {"IMPN", data::structure_of("FAST")},
      {"IMPT", data::structure_of("DOKUMENT")},
      {"IMPMR", impmr}};
  for (const auto& [alias, fields] : cursors) {
    // A cursor left from an earlier import is closed, so the new one starts empty under the same
    // alias.
    if (const int was = s.area_of(alias)) s.close(was);
    s.select(0);
    if (fields.empty() || !s.create_cursor(alias, fields)) return false;
  }
  return true;
}

void lines_fix_kind(Desk& d) {
  trade::set_var(d.cx(), "mm_fix", Value(true));
  for (const char* b : kKindButtons) d.c(b).enabled = false;
  d.c("bt_zam").enabled = false;
  d.c("bt_dr_dok").enabled = true;
}

void bt_read(Desk& d) {
  if (!in_preparation(d)) return;
  const std::string k = d.text("pole_typ");
  static const char* const kinds[] = {"PZ.", "RW.", "MM-", "MM.", "MM+", "PW."};
  if (std::find(std::begin(kinds), std::end(kinds), k) == std::end(kinds)) return;
  // The caption itself is the switch: bt_read_right changes nothing else, and the kinds outside
  // this test go to the file import.
  if ((k == "RW." || k == "MM-" || k == "MM.") && d.c("bt_read").caption == kWholeWarehouse)
    return whole_warehouse(d);
  file_import(d);
}

void bt_read_right(Desk& d) {
  if (d.text("pole_typ") != "RW.") return;
  Control& b = d.c("bt_read");
  b.caption = b.caption == kWholeWarehouse ? read_caption(d.cx(), kFromFile) : kWholeWarehouse;
  d.changed();
}

void bt_buf_dok(Desk& d) {
  if (!in_preparation(d)) return;
  Context& cx = d.cx();
  store::Session& s = *cx.session;
  const int rows = static_cast<int>(trade::var_num(cx, "lp_buf"));
  const vars::Array* buf = cx.vars->array("tb_buf");
  if (rows <= 0 || !buf) {
    d.tell("Bufor jest pusty...", "Nic z tego...", 4);
    return;
  }
  if (!d.ask("Bufor zawiera " + trade::int_text(rows) + " pozycji, wczytać je?", "Na pewno?"))
    return;
  if (!s.area(kDokArea)) return;
  // Rows and columns count from 1; a missing or non-numeric cell reads as 0.
  auto cell = [&](int r, int c) {
    const Value* v = buf->at(static_cast<size_t>(r), static_cast<size_t>(c));
    return v && v->is_number() ? v->number() : 0.0;
  };
  const std::string k = d.text("pole_typ");
  const bool reserving = reserving_kind(cx, k);
  const bool back = k == "PZK" || k == "PWK";
  trade::AreaGuard guard(cx);
  for (int r = 1; r <= rows; ++r) {
    const double ind = cell(r, 1), il = cell(r, 2), price = cell(r, 3);
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"ilosc", Value(il, 3)},
                       {"cenaz", Value(price, 4)},
                       {"cenar", Value(price, 4)}};
    // An item without a card still gets its line, but with no name, code, unit or VAT.
    const bool goods = trade::seek_index(s, "CN", ind);
    if (goods) {
      for (const char* name : {"nazwa", "kod_prod", "jedn_miary"})
        f.push_back({name, Value(txt(s, "CN", name))});
      f.push_back({"vat", Value(num(s, "CN", "vat"), 0)});
    }
    s.append_blank("DOK");
    s.replace("DOK", f);
    const bool service = goods && txt(s, "CN", "uzup").substr(0, 1) == "U";
    // The seek puts MG on the item before its stock is moved. A quantity of 3 adds 3 for PZK and
    // PWK and takes 3 for the other reserving kinds; services and items not in MG move nothing.
    if (reserving && !service && trade::seek_index(s, "MG", ind))
      move_available(s, back ? il : -il);
  }
  lines_fix_kind(d);
  s.go_top("DOK");
  d.totals();
  d.changed();
}

}  // namespace qel::stock
