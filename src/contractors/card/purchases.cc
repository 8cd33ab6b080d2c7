#include "contractors/card/purchases.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

struct Header {
  double num_ewid = 0, rok = 0, numer = 0;
  Date data;
  Value time_rej;
  std::string dokument, z_dnia_text;
  Date z_dnia;
};

store::FieldDef fd(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

// The register entry and the turnover lines of one document identity.
void add_lines(Context& cx, const Header& h, std::vector<PurchaseRow>& out) {
  store::Session& s = *cx.session;
  const std::string key = text::str(h.num_ewid, 6) + text::dtoc(h.data);
  std::string dokument;
  if (trade::is_open(s, "REJ")) {
    shell::lib::RecordGuard back(s, "REJ");
    if (trade::seek_in(s, "REJ", 2, Value(key)))
      for (; !s.eof("REJ") && trade::num(s, "REJ", "num_ewid") == h.num_ewid &&
             trade::val(s, "REJ", "data").date() == h.data;
           s.skip(1, "REJ"))
        if (trade::val(s, "REJ", "time_rej") == h.time_rej) {
          dokument = text::rtrim(trade::txt(s, "REJ", "dokument"));
          break;
        }
  }
  if (!trade::is_open(s, "OBR")) return;
  shell::lib::RecordGuard back(s, "OBR");
  shell::lib::RecordGuard goods(s, "CN");
  if (!trade::seek_in(s, "OBR", 4, Value(key))) return;
  for (; !s.eof("OBR") && trade::num(s, "OBR", "num_ewid") == h.num_ewid &&
         trade::val(s, "OBR", "data").date() == h.data;
       s.skip(1, "OBR")) {
    if (!(trade::val(s, "OBR", "time_rej") == h.time_rej)) continue;
    PurchaseRow r;
    r.data = h.data;
    r.dokument = dokument;
    r.dokument_k = h.dokument;
    r.z_dnia = h.z_dnia;
    r.indeks = trade::num(s, "OBR", "indeks");
    r.ilosc = trade::num(s, "OBR", "ilosc");
    r.cenaz = trade::r3(trade::num(s, "OBR", "cenaz"));
    r.cenas = trade::r3(trade::num(s, "OBR", "cenas"));
    r.cenar = trade::r3(trade::num(s, "OBR", "cenar"));
    if (trade::seek_index(s, "CN", r.indeks)) {
      const std::string uzup = trade::txt(s, "CN", "uzup");
      r.kod_prod = text::rtrim(trade::txt(s, "CN", "kod_prod"));
      r.nazwa = text::rtrim(trade::txt(s, "CN", "nazwa"));
      r.kod_market = text::rtrim(text::left(trade::txt(s, "CN", "kod_nc"), 6));
      r.flaga = text::rtrim(text::substr(uzup, 1, 1));
      r.grupa = text::rtrim(text::substr(uzup, 2, 2));
    }
    out.push_back(std::move(r));
  }
}

// Stands on the first header of the partner dated on or after `from` in
// tag 2 (its dates sort as text), false when there is none.
bool seek_partner_from(store::Session& s, store::WorkArea& wa, const char* alias,
                       const char* partner, double code, Date from) {
  const bool near = std::exchange(s.near, true);
  s.seek(wa, Value(text::str(code, 6) + text::dtoc(from)));
  s.near = near;
  return !s.eof(alias) && trade::num(s, alias, partner) == code;
}

std::string user_folder(Context& cx) {
  return data::fun_pth(text::alltrim(trade::var_text(cx, "has_folder")));
}

bool write_rows(Context& cx, const std::filesystem::path& file, const store::Structure& st,
                const std::vector<PurchaseRow>& rows, bool customer) {
  size_t at = 0;
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    row.clear();
    for (auto& [name, v] : customer ? customer_columns(rows[at]) : supplier_columns(rows[at]))
      row.push_back(v);
    ++at;
    return true;
  };
  return transfer::copy_to_xl5(file, st, src, cx.errors());
}

}  // namespace

std::vector<PurchaseRow> document_lines(Context& cx, Side side, double code, Date from, Date to) {
  store::Session& s = *cx.session;
  const char* alias = side == Side::Sales ? "FAKT" : "DOST";
  const char* partner = side == Side::Sales ? "odbiorca" : "dostawca";
  if (to < from) from = to;
  std::vector<PurchaseRow> out;
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa) return out;
  const double mag = trade::var_num(cx, "mag_akt", 1);
  std::vector<Header> heads;
  {
    shell::lib::RecordGuard back(s, alias);
    shell::lib::OrderGuard order(s, *wa, 2);
    if (!order.ok() || !seek_partner_from(s, *wa, alias, partner, code, from)) return out;
    for (; !s.eof(alias) && trade::num(s, alias, partner) == code; s.skip(1, alias)) {
      const Date d = trade::val(s, alias, "data").date();
      if (to < d) break;
      if (d < from || trade::num(s, alias, "magazyn") != mag) continue;
      Header h;
      h.data = d;
      h.num_ewid = trade::num(s, alias, "num_ewid");
      h.rok = trade::num(s, alias, "rok");
      h.numer = trade::num(s, alias, "faktura");
      h.time_rej = trade::val(s, alias, "time_rej");
      if (side == Side::Purchases) {
        h.dokument = text::rtrim(trade::txt(s, alias, "dokument"));
        h.z_dnia = trade::val(s, alias, "z_dnia").date();
      }
      heads.push_back(std::move(h));
    }
  }
  // The tag's descending order: the newest date, then the higher year and number.
  std::stable_sort(heads.begin(), heads.end(), [](const Header& a, const Header& b) {
    return std::tie(b.data, b.rok, b.numer) < std::tie(a.data, a.rok, a.numer);
  });
  for (const Header& h : heads) add_lines(cx, h, out);
  return out;
}

MonthlyTotals monthly_totals(Context& cx, double code, Measure m) {
  store::Session& s = *cx.session;
  MonthlyTotals t;
  const int year = cx.clock().today().year();
  for (int i = 0; i < 3; ++i) t.years[static_cast<size_t>(i)] = year - 2 + i;
  store::WorkArea* wa = shell::lib::open_area(s, "FAKT");
  if (!wa) return t;
  shell::lib::RecordGuard back(s, "FAKT");
  shell::lib::OrderGuard order(s, *wa, 2);
  const Date first = *Date::from_ymd(year - 2, 1, 1);
  if (!order.ok() || !seek_partner_from(s, *wa, "FAKT", "odbiorca", code, first)) return t;
  for (; !s.eof("FAKT") && trade::num(s, "FAKT", "odbiorca") == code; s.skip(1, "FAKT")) {
    const Date d = trade::val(s, "FAKT", "data").date();
    if (d.year() > year) break;
    if (d.empty() || d.year() < year - 2) continue;
    const double net = trade::num(s, "FAKT", "wartosc") - trade::num(s, "FAKT", "vat");
    const double v = m == Measure::Sales    ? trade::r2(net)
                     : m == Measure::Margin ? trade::r2(net - trade::num(s, "FAKT", "wartosc_z"))
                                            : trade::r2(trade::num(s, "FAKT", "wartosc_s") - net);
    const auto y = static_cast<size_t>(d.year() - (year - 2));
    t.cells[y][static_cast<size_t>(d.month() - 1)] += v;
    t.totals[y] += v;
  }
  for (auto& row : t.cells)
    for (double& c : row) c = trade::r2(c);
  for (double& c : t.totals) c = trade::r2(c);
  return t;
}

std::string total_text(double v) {
  return text::alltrim(text::transform(Value(v, 2), "999,999,999.99"));
}

std::vector<std::pair<std::string, Value>> customer_columns(const PurchaseRow& r) {
  return {{"data", Value(r.data)},
          {"dokument", Value(r.dokument)},
          {"dokument_k", Value(r.dokument_k)},
          {"z_dnia", Value(r.z_dnia)},
          {"indeks", Value(r.indeks, 0)},
          {"kod_market", Value(r.kod_market)},
          {"kod_prod", Value(r.kod_prod)},
          {"nazwa", Value(r.nazwa)},
          {"ilosc", Value(r.ilosc, 3)},
          {"cenaz", Value(r.cenaz, 3)},
          {"cenas", Value(r.cenas, 3)},
          {"cenar", Value(r.cenar, 3)},
          {"flaga", Value(r.flaga)},
          {"grupa", Value(r.grupa)}};
}

std::vector<std::pair<std::string, Value>> supplier_columns(const PurchaseRow& r) {
  return {{"data", Value(r.data)},
          {"dokument", Value(r.dokument)},
          {"dokument_k", Value(r.dokument_k)},
          {"z_dnia", Value(r.z_dnia)},
          {"indeks", Value(r.indeks, 0)},
          {"kod_prod", Value(r.kod_prod)},
          {"nazwa", Value(r.nazwa)},
          {"ilosc", Value(r.ilosc, 3)},
          {"cenaz", Value(r.cenaz, 3)},
          {"cenas", Value(r.cenas, 3)},
          {"flaga", Value(r.flaga)},
          {"kod_market", Value(r.kod_market)}};
}

std::optional<std::filesystem::path> export_customer_list(Context& cx, double code,
                                                          const std::vector<PurchaseRow>& rows) {
  const std::string shown = user_folder(cx) + "raporty";
  const std::filesystem::path folder = shell::settings::native_folder(cx, shown);
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    if (cx.dialogs) cx.dialogs->tell("Nie mogę utworzyć foldera: " + shown, "Nic z tego...", 4);
    return std::nullopt;
  }
  const std::string name = "lista_cz_" + trade::int_text(code);
  const store::Structure st{
      fd("DATA", 'D', 8),      fd("DOKUMENT", 'C', 20), fd("DOKUMENT_K", 'C', 20),
      fd("Z_DNIA", 'D', 8),    fd("INDEKS", 'N', 8),    fd("KOD_MARKET", 'C', 6),
      fd("KOD_PROD", 'C', 20), fd("NAZWA", 'C', 50),    fd("ILOSC", 'N', 12, 3),
      fd("CENAZ", 'N', 12, 3), fd("CENAS", 'N', 12, 3), fd("CENAR", 'N', 12, 3),
      fd("FLAGA", 'C', 1),     fd("GRUPA", 'C', 2)};
  const std::filesystem::path file = folder / (name + ".xls");
  if (!write_rows(cx, file, st, rows, true)) return std::nullopt;
  if (cx.dialogs)
    cx.dialogs->tell("Gotowe, plik: " + shown + "\\" + name + " został wygenerowany...", "Już...",
                     4);
  return file;
}

std::string supplier_copy_name(Context& cx, double code, Date from, Date to) {
  return user_folder(cx) + "zakupy_" + trade::int_text(code) + "_" + shell::lib::dat8(from) + "_" +
         shell::lib::dat8(to);
}

bool export_supplier_list(Context& cx, double code, Date from, Date to,
                          const std::vector<PurchaseRow>& rows) {
  const std::string shown = supplier_copy_name(cx, code, from, to);
  const std::string folder_text = user_folder(cx);
  const std::filesystem::path folder = shell::settings::native_folder(cx, folder_text);
  const std::filesystem::path file =
      folder / (text::substr(shown, text::length(folder_text)) + ".xls");
  const store::Structure st{
      fd("DATA", 'D', 8),      fd("DOKUMENT", 'C', 20), fd("DOKUMENT_K", 'C', 20),
      fd("Z_DNIA", 'D', 8),    fd("INDEKS", 'N', 8),    fd("KOD_PROD", 'C', 20),
      fd("NAZWA", 'C', 50),    fd("ILOSC", 'N', 12, 3), fd("CENAZ", 'N', 12, 3),
      fd("CENAS", 'N', 12, 3), fd("FLAGA", 'C', 1),     fd("KOD_MARKET", 'C', 6)};
  return !folder.empty() && write_rows(cx, file, st, rows, false);
}

}  // namespace qel::contractors
