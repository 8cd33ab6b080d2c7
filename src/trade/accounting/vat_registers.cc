#include "trade/accounting/vat_registers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/catalogue/catalogue.h"
#include "data/files.h"
#include "data/tables/open_table.h"
#include "platform/core/registry.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/copy.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/services/state.h"
#include "trade/accounting/day_postings.h"
#include "trade/documents/duplicates.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/print_choice.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

std::string zero(double n, int width) {
  return zero_filled(n, width);
}

Date date_of(store::Session& s, const char* alias, const char* field) {
  return val(s, alias, field).date();
}

// Net and VAT of a document per rate suffix ("23", "0", "zw", "np").
struct Rates {
  std::map<std::string, double> net, vat;
};

std::string suffix_of(double rate) {
  if (rate == -1) return "zw";
  if (rate == -2) return "np";
  if (rate == 0) return "0";
  for (int r : kTaxedRates)
    if (rate == r) return std::to_string(r);
  return {};
}

// The sales lines of a period summed per document and rate.
std::map<std::string, Rates> sales_rates(store::Session& s, Date from, Date to) {
  std::map<std::string, Rates> out;
  if (!is_open(s, "OBR")) return out;
  for (s.go_top("OBR"); !s.eof("OBR"); s.skip(1, "OBR")) {
    const Date d = date_of(s, "OBR", "data");
    if (d < from || d > to) continue;
    const std::string suffix = suffix_of(num(s, "OBR", "vat"));
    if (suffix.empty()) continue;
    const std::string key =
        sales_line_key(num(s, "OBR", "num_ewid"), d, val(s, "OBR", "time_rej").datetime());
    out[key].net[suffix] += r2(num(s, "OBR", "ilosc") * num(s, "OBR", "cenar"));
  }
  for (auto& [key, r] : out)
    for (int rate : kTaxedRates) {
      const std::string sfx = std::to_string(rate);
      if (r.net.count(sfx)) r.vat[sfx] = r2(r.net[sfx] * rate / 100);
    }
  return out;
}

std::string sales_key(store::Session& s) {
  return sales_line_key(num(s, "FAKT", "num_ewid"), date_of(s, "FAKT", "data"),
                        val(s, "FAKT", "time_rej").datetime());
}

// The source mark of a sales header (HIB_ZNAK), "" for our own.
std::map<std::string, std::string> foreign_sales(store::Session& s) {
  std::map<std::string, std::string> out;
  if (!s.area_of("HIB_ZNAK")) return out;
  for (s.go_top("HIB_ZNAK"); !s.eof("HIB_ZNAK"); s.skip(1, "HIB_ZNAK")) {
    const std::string sys = text::alltrim(txt(s, "HIB_ZNAK", "system"));
    // The mark's key holds the warehouse before the document's own key.
    if (txt(s, "HIB_ZNAK", "zrodlo") == "S" && !sys.empty())
      out[text::rtrim(txt(s, "HIB_ZNAK", "klucz")).substr(3)] = sys;
  }
  return out;
}

std::string sales_number(store::Session& s) {
  return text::rtrim(text::str(num(s, "FAKT", "faktura"), 5) + "/" +
                     zero(num(s, "FAKT", "rok"), 2) + "/" + txt(s, "FAKT", "opis"));
}

std::vector<uint32_t> records(store::Session& s, const char* alias,
                              const std::function<bool()>& take, const char* date_field) {
  std::vector<std::pair<Date, uint32_t>> found;
  for (s.go_top(alias); !s.eof(alias); s.skip(1, alias))
    if (take()) found.emplace_back(date_of(s, alias, date_field), s.recno(alias));
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

bool seek_card(store::Session& s, const char* alias, double code) {
  return is_open(s, alias) && seek_in(s, alias, 1, Value(text::str(code, 6)));
}

void address_row(Context& cx, const char* alias, const std::string& kind, double code, int reg,
                 int pos, DateTime when) {
  store::Session& s = *cx.session;
  const bool card = seek_card(s, alias, code);
  Fields f = {{"rejestr", Value(reg)},
              {"pozycja", Value(pos)},
              {"konto", Value(def_knt(cx, kind, code))},
              {"time_rej", Value(when)}};
  if (card) {
    for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
      f.emplace_back(n, Value(text::left(txt(s, alias, n), 40)));
    f.emplace_back("nip", Value(txt(s, alias, "nip")));
  }
  if (s.append_blank("REJ_ADR")) s.replace("REJ_ADR", f);
}

// Per-rate columns of a register file: every rate the file has a column for.
void rate_columns(Fields& f, const std::map<std::string, double>& net,
                  const std::map<std::string, double>& vat) {
  for (const auto& [sfx, v] : net) f.emplace_back("netto_" + sfx, Value(r2(v), 2));
  for (const auto& [sfx, v] : vat) f.emplace_back("vat_" + sfx, Value(r2(v), 2));
}

// Purchase amounts of the current KST record by suffix.
Rates purchase_rates(store::Session& s) {
  Rates r;
  for (int rate : kTaxedRates) {
    r.net[std::to_string(rate)] = num(s, "KST", ("netto_" + zero(rate, 2)).c_str());
    r.vat[std::to_string(rate)] = num(s, "KST", ("vat_" + zero(rate, 2)).c_str());
  }
  r.net["0"] = num(s, "KST", "netto_00");
  r.net["zw"] = num(s, "KST", "netto_zw");
  r.net["np"] = num(s, "KST", "netto_np");
  return r;
}

void zero_totals(Context& cx) {
  for (std::string_view sfx : kRateSuffixes) set_var(cx, "nt_" + std::string(sfx), Value(0.0, 2));
  for (int r : kTaxedRates) set_var(cx, "vt_" + std::to_string(r), Value(0.0, 2));
}

void add_totals(Context& cx, const Rates& r) {
  for (const auto& [sfx, v] : r.net)
    set_var(cx, "nt_" + sfx, Value(r2(var_num(cx, "nt_" + sfx) + v), 2));
  for (const auto& [sfx, v] : r.vat)
    set_var(cx, "vt_" + sfx, Value(r2(var_num(cx, "vt_" + sfx) + v), 2));
}

// The work table's fields that the source record has, by name.
Fields same_names(store::Session& s, const char* work, const char* source) {
  Fields f;
  store::WorkArea* w = s.area(work);
  store::WorkArea* src = s.area(source);
  if (!w || !src) return f;
  for (const auto& fd : w->table->fields())
    if (auto v = s.field(source, fd.name)) f.emplace_back(fd.name, *v);
  return f;
}

struct BackToData {
  Context& cx;
  ~BackToData() {
    std::error_code ec;
    if (!cx.data_dir().empty()) fs::current_path(cx.data_dir(), ec);
  }
};

std::optional<report::Document> register_document(Context& cx, const char* alias,
                                                  const char* layout) {
  store::Session& s = *cx.session;
  auto l = report::read_layout(trade_layouts(cx) / layout, cx.errors());
  if (!l) return std::nullopt;
  s.go_top(alias);
  report::AliasReportData rows(cx, {}, alias);
  return report::render(*l, rows);
}

void to_printer(Context& cx, const char* alias, const char* layout) {
  BackToData back{cx};
  print_on_chosen(cx, [&] { return register_document(cx, alias, layout); });
}

void close_alias(store::Session& s, const char* alias) {
  if (const int a = s.area_of(alias)) s.close(a);
}

bool open_work(Context& cx, const char* name) {
  store::Session& s = *cx.session;
  close_alias(s, name);
  s.select(0);
  data::DbcRequest r;
  r.baza = "QEL";
  r.a_plik = name;
  r.stato = "E";
  r.ali = name;
  if (!data::open_dbc(cx, r)) {
    if (cx.dialogs) cx.dialogs->tell("Spróbuj ponownie za chwilę...", "Mały problem...");
    return false;
  }
  return s.zap(name);
}

}  // namespace

void gen_rejzak(Context& cx, int month, int year) {
  const std::string folder = text::alltrim(var_text(cx, "hib_rejzak"));
  if (folder.empty()) return;
  const fs::path dir = data::data_file(cx, folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return;
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  for (const char* t : {"REJ_SPR", "REJ_ZAK", "REJ_ADR"}) {
    s.select(0);
    if (!s.create_cursor(t, data::structure_of(std::string("DEFR_") + (t + 4)))) {
      for (const char* c : {"REJ_SPR", "REJ_ZAK", "REJ_ADR"}) close_alias(s, c);
      return;
    }
  }
  const DateTime when = cx.clock().now();
  MainTable kst(cx, "KST", "KST", false);
  MainTable marks(cx, "HIB_ZNAK", "HIB_ZNAK", false);
  if (kst.ok()) {
    std::map<int, int> positions;
    const auto entries = records(
        s, "KST",
        [&] {
          const double t = num(s, "KST", "typ_zak");
          return num(s, "KST", "miesiac") == month && num(s, "KST", "rok") == year && t >= 1 &&
                 t <= 3;
        },
        "data");
    static const char* const kRegisters[] = {"hib_rejz1", "hib_rejz2", "hib_rejz3"};
    static const int kDefaults[] = {1, 2, 3};
    for (uint32_t rec : entries) {
      s.go(rec, "KST");
      const int type = static_cast<int>(num(s, "KST", "typ_zak"));
      const int reg = static_cast<int>(var_num(cx, kRegisters[type - 1], kDefaults[type - 1]));
      const int pos = ++positions[reg];
      const double supplier = num(s, "KST", "kontrahent");
      const Rates r = purchase_rates(s);
      Fields row = {{"rejestr", Value(reg)},
                    {"pozycja", Value(pos)},
                    {"data_wp", Value(date_of(s, "KST", "data"))},
                    {"data", Value(date_of(s, "KST", "z_dnia"))},
                    {"dokument", Value(txt(s, "KST", "dokument"))},
                    {"kontrahent", Value(supplier, 0)},
                    {"brutto", Value(num(s, "KST", "wartosc_zl"), 2)},
                    {"miesiac", Value(month)},
                    {"rok", Value(year)},
                    {"data_rej", Value(date_of(s, "KST", "data_rej"))},
                    {"przedmiot",
                     Value(text::left("[" + text::alltrim(text::str(num(s, "KST", "num_ewid"), 6)) +
                                          "] " + text::alltrim(txt(s, "KST", "tresc")),
                                      40))},
                    {"user", Value(txt(s, "KST", "user"))},
                    {"data_zapl", Value(date_of(s, "KST", "dnia"))},
                    {"time_rej", Value(when)}};
      rate_columns(row, r.net, r.vat);
      if (s.append_blank("REJ_ZAK")) s.replace("REJ_ZAK", row);
      address_row(cx, "DST", "D", supplier, reg, pos, when);
    }
  }
  if (is_open(s, "FAKT")) {
    const auto first = Date::from_ymd(year, month, 1);
    if (first) {
      const Date last = first->plus_days(31).plus_days(-first->plus_days(31).day());
      const auto rates = sales_rates(s, *first, last);
      const int reg = static_cast<int>(var_num(cx, "hib_rejs", 11));
      const auto headers = records(
          s, "FAKT",
          [&] {
            const Date d = date_of(s, "FAKT", "data");
            return d >= *first && d <= last;
          },
          "data");
      int pos = 0;
      for (uint32_t rec : headers) {
        s.go(rec, "FAKT");
        ++pos;
        const double payer = num(s, "FAKT", "platnik");
        const std::string key = sales_key(s);
        const Date sale = date_of(s, "FAKT", "data_s");
        Fields row = {{"rejestr", Value(reg)},
                      {"pozycja", Value(pos)},
                      {"data_sp", Value(sale.empty() ? date_of(s, "FAKT", "data") : sale)},
                      {"data", Value(date_of(s, "FAKT", "data"))},
                      {"dokument", Value(sales_number(s))},
                      {"kontrahent", Value(payer, 0)},
                      {"brutto", Value(num(s, "FAKT", "wartosc"), 2)},
                      {"miesiac", Value(month)},
                      {"rok", Value(year)},
                      {"data_rej", Value(date_of(s, "FAKT", "data_rej"))},
                      {"user", Value(txt(s, "FAKT", "sprzedawca"))},
                      {"data_zapl", Value(date_of(s, "FAKT", "dnia"))},
                      {"time_rej", Value(when)}};
        auto it = rates.find(key);
        if (it != rates.end()) rate_columns(row, it->second.net, it->second.vat);
        address_row(cx, "ODB", "O", payer, reg, pos, when);
        if (s.append_blank("REJ_SPR")) s.replace("REJ_SPR", row);
      }
    }
  }
  // All three aside first, then renamed in: the folder never holds a mix.
  store::CopySpec spec;
  spec.type = store::CopyType::Fox2x;
  spec.code_page = text::CodePage::Cp852;
  bool ok = true;
  const std::string tag = "~" + std::to_string(::getpid()) + "_";
  for (const char* t : {"REJ_SPR", "REJ_ZAK", "REJ_ADR"})
    ok = ok && store::copy_to(s, t, dir / (tag + t + ".DBF"), spec);
  for (const char* t : {"REJ_SPR", "REJ_ZAK", "REJ_ADR"}) {
    if (ok) fs::rename(dir / (tag + t + ".DBF"), dir / (std::string(t) + ".DBF"), ec);
    fs::remove(dir / (tag + t + ".DBF"), ec);
    close_alias(s, t);
  }
  if (ok && cx.dialogs)
    cx.dialogs->tell("Pliki zostały zapisane w katalogu: " + folder, "Gotowe...");
}

bool fill_rej_spr(Context& cx, Date from, Date to, int option) {
  store::Session& s = *cx.session;
  if (!open_work(cx, "REJ_SPR")) return false;
  zero_totals(cx);
  set_var(cx, "full_rap", Value(option == 1));
  if (!is_open(s, "FAKT")) return true;
  MainTable marks(cx, "HIB_ZNAK", "HIB_ZNAK", false);
  const auto foreign = foreign_sales(s);
  const auto rates = sales_rates(s, from, to);
  const auto headers = records(
      s, "FAKT",
      [&] {
        const Date d = date_of(s, "FAKT", "data");
        return d >= from && d <= to;
      },
      "data");
  int n = 0;
  for (uint32_t rec : headers) {
    s.go(rec, "FAKT");
    const std::string key = sales_key(s);
    if (foreign.count(key)) continue;
    if (!s.append_blank("REJ_SPR")) break;
    Fields row = same_names(s, "REJ_SPR", "FAKT");
    row.emplace_back("licz_porz", Value(++n));
    auto it = rates.find(key);
    if (it != rates.end()) {
      rate_columns(row, it->second.net, it->second.vat);
      add_totals(cx, it->second);
    }
    s.replace("REJ_SPR", row);
  }
  return true;
}

bool fill_rej_zak(Context& cx, Date from, Date to, int option, int scope,
                  const std::string& period_kind) {
  store::Session& s = *cx.session;
  static const char* const kScopes[] = {"zakup usług", "zakup towarów", "zakup środków trwałych"};
  set_var(cx, "opsz", Value(scope >= 2 && scope <= 4 ? kScopes[scope - 2] : "wszystkie zakupy"));
  if (!open_work(cx, "REJ_ZAK")) return false;
  zero_totals(cx);
  set_var(cx, "full_rap", Value(option == 1));
  MainTable kst(cx, "KST", "KST", false);
  if (!kst.ok()) return true;
  auto in_period = [&] {
    if (period_kind == "M")
      return num(s, "KST", "miesiac") == from.month() && num(s, "KST", "rok") == from.year();
    const Date d = date_of(s, "KST", period_kind == "W" ? "data_kst" : "data");
    return d >= from && d <= to;
  };
  auto in_scope = [&] {
    const double t = num(s, "KST", "typ_zak");
    switch (scope) {
      case 1:
        return t < 4;
      case 2:
        return t == 1;
      case 3:
        return t == 2;
      case 4:
        return t == 3;
      default:
        return true;
    }
  };
  const auto entries = records(
      s, "KST", [&] { return in_period() && in_scope(); }, "data");
  int n = 0;
  for (uint32_t rec : entries) {
    s.go(rec, "KST");
    if (!s.append_blank("REJ_ZAK")) break;
    Fields row = same_names(s, "REJ_ZAK", "KST");
    row.emplace_back("licz_porz", Value(++n));
    s.replace("REJ_ZAK", row);
    add_totals(cx, purchase_rates(s));
  }
  return true;
}

void rej_spr(Context& cx, Date from, Date to, int option) {
  AreaGuard guard(cx);
  if (fill_rej_spr(cx, from, to, option)) to_printer(cx, "REJ_SPR", "rej_spr.xml");
  close_alias(*cx.session, "REJ_SPR");
}

void rej_zak(Context& cx, Date from, Date to, int option, int scope,
             const std::string& period_kind) {
  AreaGuard guard(cx);
  if (fill_rej_zak(cx, from, to, option, scope, period_kind))
    to_printer(cx, "REJ_ZAK", "rej_zak.xml");
  close_alias(*cx.session, "REJ_ZAK");
}

bool rej_spr_pdf(Context& cx, Date from, Date to, int option, const fs::path& pdf) {
  AreaGuard guard(cx);
  BackToData back{cx};
  bool ok = false;
  if (fill_rej_spr(cx, from, to, option))
    if (auto doc = register_document(cx, "REJ_SPR", "rej_spr.xml"))
      ok = report::write_pdf(*doc, pdf, cx.errors());
  close_alias(*cx.session, "REJ_SPR");
  return ok;
}

bool rej_zak_pdf(Context& cx, Date from, Date to, int option, int scope,
                 const std::string& period_kind, const fs::path& pdf) {
  AreaGuard guard(cx);
  BackToData back{cx};
  bool ok = false;
  if (fill_rej_zak(cx, from, to, option, scope, period_kind))
    if (auto doc = register_document(cx, "REJ_ZAK", "rej_zak.xml"))
      ok = report::write_pdf(*doc, pdf, cx.errors());
  close_alias(*cx.session, "REJ_ZAK");
  return ok;
}

std::string rej_kli(Context& cx, const std::string& kind, double code, const std::string& what) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const char* alias = kind == "O" ? "ODB" : kind == "D" ? "DST" : "PRAC";
  if (!seek_card(s, alias, code)) return {};
  auto joined = [&](std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) {
      const std::string t = text::alltrim(txt(s, alias, n));
      if (!t.empty()) out += (out.empty() ? "" : " ") + t;
    }
    return out;
  };
  if (what == "O")
    return "[" + text::alltrim(text::str(code, 6)) + "] " +
           joined({"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"});
  if (what == "T") return txt(s, alias, "tel_2");
  if (what == "K") return joined({"bank_3", "bank_1", "bank_2"});
  return txt(s, alias, "nip");
}

void register_vat_registers(Registry& r) {
  using A = const Args&;
  r.add("gen_rejzak", [](Context& cx, A a) {
    gen_rejzak(cx, a.whole(0), a.whole(1));
    return Value(true);
  });
  r.add("rej_spr", [](Context& cx, A a) {
    rej_spr(cx, a.date(0), a.date(1), a.whole(2));
    return Value(true);
  });
  r.add("rej_zak", [](Context& cx, A a) {
    rej_zak(cx, a.date(0), a.date(1), a.whole(2), a.whole(3), a.text(4));
    return Value(true);
  });
  r.add("rej_kli",
        [](Context& cx, A a) { return Value(rej_kli(cx, a.text(0), a.number(1), a.text(2))); });
}

}  // namespace qel::trade
