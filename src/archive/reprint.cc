#include "archive/reprint.h"

#include <map>
#include <vector>

#include "archive/keep_place.h"
#include "archive/pok_dok.h"
#include "archive/print_scope.h"
#include "archive/work_sets.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/store/area_guard.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/print/invoice_print.h"
#include "shell/lib/resources.h"
#include "shell/lib/vat_footer.h"
#include "shell/services/labels.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::archive {

using trade::num;
using trade::txt;
using trade::val;

std::filesystem::path stock_layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "stock", [](const std::filesystem::path& t) {
             std::error_code ec;
             return std::filesystem::exists(t / "dok_dr.xml", ec);
           }});
}

namespace {

// DOK_DR with ROB's fields and rows, ordered by position `pos` of std_param.
bool make_dok_dr(Context& cx, bool plain, int pos = 2, bool no_kit_rows = false) {
  store::Session& s = *cx.session;
  store::WorkArea* rob = s.area("ROB");
  if (!rob) return false;
  store::Structure fields = rob->table->fields();
  // The sales layouts number the printed lines.
  store::FieldDef lp;
  store::parse_field_line("LICZ_PORZ,N,6", lp);
  store::Structure with_lp = fields;
  with_lp.push_back(lp);
  close_set(cx, "DOK_DR");
  {
    store::AreaGuard guard(cx);
    s.select(0);
    if (!s.create_cursor("DOK_DR", with_lp)) return false;
  }
  std::vector<trade::Fields> rows;
  {
    KeepPlace keep(s, "ROB");
    s.scan(*rob, [&] {
      if (no_kit_rows && txt(s, "ROB", "status") == "E") return true;
      trade::Fields f;
      for (const store::FieldDef& fd : fields) f.emplace_back(fd.name, val(s, "ROB", fd.name));
      // The stock layouts print the quantity of the new side.
      if (plain) f.emplace_back("n_ilosc", val(s, "ROB", "ilosc"));
      f.emplace_back("licz_porz", Value(static_cast<int>(rows.size()) + 1));
      rows.push_back(std::move(f));
      return true;
    });
  }
  for (const trade::Fields& f : rows) {
    s.append_blank("DOK_DR");
    s.replace("DOK_DR", f);
  }
  const char p = text::substr(trade::var_text(cx, "std_param"), pos - 1, 1).c_str()[0];
  const char* key = p == '1'   ? "kod_prod"
                    : p == '2' ? "UPPER(lokal) + kod_prod"
                    : p == '3' ? "nazwa"
                               : "STR(indeks, 8)";
  s.index_on(*s.area("DOK_DR"), "dr1", key);
  s.go_top("DOK_DR");
  return true;
}

// A ";" inside a field would split the label line: it is written as ",".
std::string label_text(const std::string& t) {
  std::string out = text::alltrim(t);
  for (char& c : out)
    if (c == ';') c = ',';
  return out;
}

// The barcode labels offered after a purchase receipt has been printed.
void offer_labels(Context& cx) {
  store::Session& s = *cx.session;
  const std::string typ = text::alltrim(trade::var_text(cx, "std_lab_typ"));
  if (text::alltrim(trade::var_text(cx, "std_lab_pth")).empty() || typ == "ASK" ||
      shell::services::label_program(cx).empty())
    return;
  if (!cx.dialogs->ask_yes_no("Czy wydrukować nalepki z kodem paskowym?",
                              std::string("Jedna nalepka do każdej ") +
                                  (typ == "SZT" ? "sztuki towaru" : "pozycji PZ")))
    return;
  const std::string etk = text::alltrim(trade::var_text(cx, "std_lab_etk"));
  std::vector<shell::services::LabelItem> items;
  KeepPlace keep(s, "DOK_DR");
  s.scan(*s.area("DOK_DR"), [&] {
    const double ind = num(s, "DOK_DR", "indeks");
    if (etk != "3" && ind >= 10000000) return true;
    shell::services::LabelItem it;
    it.date = cx.clock().today();
    it.indeks = ind;
    it.kod_prod = label_text(txt(s, "DOK_DR", "kod_prod"));
    it.nazwa = label_text(txt(s, "DOK_DR", "nazwa"));
    it.lokal = label_text(etk == "3" ? text::left(txt(s, "DOK_DR", "info_1"), 12)
                                     : txt(s, "DOK_DR", "lokal"));
    // The pieces rounded half away from zero, as the system rounds.
    it.count = typ == "SZT" ? static_cast<int>(text::round_half(num(s, "DOK_DR", "ilosc"), 0)) : 1;
    items.push_back(it);
    return true;
  });
  if (auto file = shell::services::write_label_file(cx, items))
    shell::services::dymo_lab_dr(cx, etk, *file);
}

std::string contractor_name(store::Session& s, const char* alias, double code) {
  if (!trade::is_open(s, alias)) return "";
  KeepPlace keep(s, alias);
  return trade::seek_in(s, alias, 1, Value(text::str(code, 6))) ? txt(s, alias, "nazwa_1") : "";
}

}  // namespace

bool reprint_stock(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  if (text::left(f.pole_rodz, 1) == "F" || f.pole_rek == 0) return false;
  PrintScope scope(cx);
  KeepPlace keep_rej(s, "REJ");
  s.go(f.pole_rek, "REJ");
  if (!make_dok_dr(cx, f.pole_kor.empty())) return false;
  const std::string kind = f.pole_rodz;
  const double ktr = num(s, "REJ", "kontrahent");
  cx.vars->set("org", Value(mode == 2));
  cx.vars->set("dr_org", Value(true));
  cx.vars->set("bez_cen", Value(o.bez_cen));
  cx.vars->set("brut_dr", Value(o.brut_dr));
  cx.vars->set("tp_cen", Value(o.tp_cen));
  cx.vars->set("nr_kopi", Value(1));
  cx.vars->set("glob_kat_op", Value(""));
  cx.vars->set("mm_rodzaj", Value(kind + (num(s, "REJ", "wart_r") >= 0 ? "." : "K")));
  cx.vars->set("mm_numer", Value(text::val(f.p_num), 0));
  cx.vars->set("mm_rok", Value(text::val(f.p_rok), 0));
  cx.vars->set("mm_litera", Value(text::alltrim(f.p_opis)));
  cx.vars->set("mm_data", Value(f.pole_dt));
  cx.vars->set("mm_dok", val(s, "REJ", "dokument_k"));
  cx.vars->set("mm_data_dok", Value(val(s, "REJ", "z_dnia").date()));
  cx.vars->set("mm_ktr", Value(ktr, 0));
  cx.vars->set("mm_ktr_1",
               Value(contractor_name(s, kind == "PZ" || kind == "ZW" ? "DST" : "ODB", ktr)));
  cx.vars->set("mm_brutto", Value(v.last_totals().gross, 2));
  if (!cx.vars->exists("ops_rez")) cx.vars->set("ops_rez", Value(""));
  bool printed = false;
  const std::filesystem::path back = std::filesystem::current_path();
  if (auto layout = report::read_layout(
          stock_layouts(cx) / (kind == "PZ" ? "dok_drpz.xml" : "dok_dr.xml"), cx.errors())) {
    report::AliasReportData data(cx, {}, "DOK_DR");
    if (!pdf.empty()) {
      if (auto doc = report::render(*layout, data))
        printed = report::write_pdf(*doc, pdf, cx.errors());
    } else {
      printed = trade::print_on_chosen(cx, [&] { return report::render(*layout, data); });
    }
  }
  std::error_code ec;
  std::filesystem::current_path(back, ec);
  if (printed && kind == "PZ") offer_labels(cx);
  close_set(cx, "DOK_DR");
  return printed;
}

bool print_two_copies(Context& cx, const report::Layout& layout, const std::string& alias,
                      const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  auto both = [&]() -> std::optional<report::Document> {
    std::optional<report::Document> all;
    for (int copy = 1; copy <= 2; ++copy) {
      cx.vars->set("nr_kopi", Value(copy));
      s.go_top(alias);
      report::AliasReportData data(cx, {}, alias);
      auto doc = report::render(layout, data);
      if (!doc) return std::nullopt;
      if (!all)
        all = std::move(doc);
      else
        for (auto& p : doc->pages) all->pages.push_back(std::move(p));
    }
    return all;
  };
  if (pdf.empty()) return trade::print_on_chosen(cx, both);
  auto doc = both();
  return doc && report::write_pdf(*doc, pdf, cx.errors());
}

bool reprint_sales(Context& cx, const DocumentView& v, int mode, const PrintOptions& o,
                   const std::string& odbiera, const std::string& remarks,
                   const std::filesystem::path& pdf) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  if (text::left(f.pole_rodz, 1) != "F" || f.pole_rek == 0) return false;
  PrintScope scope(cx);
  KeepPlace keep_rej(s, "REJ");
  s.go(f.pole_rek, "REJ");
  const bool no_kits = text::substr(trade::var_text(cx, "std_param"), 13, 1) == "1";
  if (!make_dok_dr(cx, false, 3, no_kits)) return false;
  // The number parts of the sales header, when it has one.
  std::string numer = f.p_num, rok = f.p_rok, litera = f.p_opis;
  double rabat_k = 0;
  // A currency invoice prints its currency totals and rate as registered.
  std::string wal;
  double wart_t = 0, vat_t = 0, kurs = 1;
  if (f.pole_rekf && trade::is_open(s, "FAKT")) {
    KeepPlace k(s, "FAKT");
    s.go(f.pole_rekf, "FAKT");
    numer = trade::int_text(num(s, "FAKT", "faktura"));
    rok = trade::int_text(num(s, "FAKT", "rok"));
    litera = txt(s, "FAKT", "opis");
    rabat_k = num(s, "FAKT", "rabat_k");
    wal = text::alltrim(txt(s, "FAKT", "waluta"));
    wart_t = num(s, "FAKT", "wartosc_t");
    vat_t = num(s, "FAKT", "vat_t");
    if (num(s, "FAKT", "kurs_fakt") != 0) kurs = num(s, "FAKT", "kurs_fakt");
  }
  if (wal == "PLN" || wart_t == 0) wal.clear();
  const std::string tabela = wal.empty() ? "" : text::alltrim(txt(s, "REJ", "tabela"));
  const Value tab_data = wal.empty() ? Value(Date()) : Value(val(s, "REJ", "tab_data").date());
  std::string dane, nip;
  if (trade::is_open(s, "ODB")) {
    KeepPlace k(s, "ODB");
    if (trade::seek_in(s, "ODB", 1, Value(text::str(f.nabywca, 6)))) {
      dane = text::alltrim(txt(s, "ODB", "nazwa_1")) + "\r" +
             text::alltrim(txt(s, "ODB", "nazwa_2")) + "\r" +
             text::alltrim(txt(s, "ODB", "nazwa_3")) + " " +
             text::alltrim(txt(s, "ODB", "nazwa_4"));
      nip = text::rtrim(txt(s, "ODB", "nip"));
    }
  }
  const std::vector<std::pair<const char*, Value>> values = {
      {"org", Value(mode == 2)},
      {"dr_org", Value(true)},
      {"bez_cen", Value(o.bez_cen)},
      {"brut_dr", Value(o.brut_dr)},
      {"tp_cen", Value(o.tp_cen)},
      {"fk_naz", Value(sales::invoice_title(f.pole_dt))},
      {"ff_typ", Value(text::substr(f.pole_rodz, 1, 1))},
      {"ff_numer", Value(text::val(numer), 0)},
      {"ff_rok", Value(text::val(rok), 0)},
      {"ff_litera", Value(text::alltrim(litera))},
      {"ff_dop", Value(text::alltrim(f.p_dop))},
      {"ff_data", Value(f.pole_dt)},
      {"ff_datas", Value(f.pole_datas)},
      {"ff_split", Value(f.pole_split == "S" ? " - mechanizm podzielonej płatności" : "")},
      {"dane_ktr", Value(dane)},
      {"dane_ktrn", Value(nip)},
      {"dane_ktrk", Value("[" + data::strzero(f.nabywca, 6) + "]")},
      {"dane_odb", Value("")},
      {"odbi", Value(odbiera)},
      {"glob_konto", Value(trade::var_text(cx, "std_konto"))},
      {"glob_rab_kw", Value(rabat_k, 2)},
      {"dr_eu", Value("")},
      {"ff_forma", Value(f.platnosc)},
      {"ff_termin", Value(Date())},
      {"ff_uw1", Value(remarks)},
      {"ff_wal", Value(wal)},
      {"ff_wart_t", Value(wart_t, 2)},
      {"ff_wart_tv", Value(vat_t, 2)},
      {"ff_wart_tn", Value(wart_t - vat_t, 2)},
      {"ff_kursu", Value(kurs, 6)},
      {"ff_tabela", Value(tabela)},
      {"ff_tab_data", tab_data}};
  for (const auto& [n, val] : values) cx.vars->set(n, val);
  for (const char* n : {"line_adr1", "line_adr2", "line_adr3", "std_nip"})
    if (!cx.vars->exists(n)) cx.vars->set(n, Value(""));
  // The VAT footer of the printed lines.
  std::vector<std::pair<double, double>> vat;
  {
    KeepPlace k(s, "DOK_DR");
    s.scan(*s.area("DOK_DR"), [&] {
      vat.push_back({f.pole_format == "O" ? -2.0 : num(s, "DOK_DR", "vat"),
                     text::round_half(num(s, "DOK_DR", "ilosc") * num(s, "DOK_DR", "cenar"), 2)});
      return true;
    });
  }
  cx.vars->declare_array("vat_tr", std::max<size_t>(vat.size(), 1), 3);
  vars::Array* a = cx.vars->array("vat_tr");
  for (size_t i = 0; i < vat.size(); ++i) {
    a->set(i + 1, 1, Value(vat[i].first, 0));
    a->set(i + 1, 2, Value(vat[i].second, 2));
    a->set(i + 1, 3, Value(0));
  }
  cx.vars->set("vat_tr_lp", Value(static_cast<int>(vat.size())));
  cx.vars->set("vat_tr_typ", Value("N"));
  shell::lib::fill_stopka(cx);
  bool printed = false;
  const std::filesystem::path back = std::filesystem::current_path();
  const std::filesystem::path folder = shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "sales", [](const std::filesystem::path& t) {
             std::error_code ec;
             return std::filesystem::exists(t / "fakt_drk.xml", ec);
           }});
  if (auto layout = report::read_layout(folder / "fakt_drk.xml", cx.errors())) {
    printed = print_two_copies(cx, *layout, "DOK_DR", pdf);
  }
  std::error_code ec;
  std::filesystem::current_path(back, ec);
  close_set(cx, "DOK_DR");
  return printed;
}

}  // namespace qel::archive
