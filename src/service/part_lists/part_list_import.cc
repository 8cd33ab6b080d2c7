#include "service/part_lists/part_list_import.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "service/part_lists/part_list_lines.h"
#include "service/parts/part_goods.h"
#include "service/tables/work_cursor.h"
#include "shell/settings/folder_settings.h"
#include "trade/documents/prices.h"
#include "trade/documents/rates.h"
#include "trade/posting/new_record.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;
using trade::val;

const store::Structure kFiles = {{"PLIK", 'C', 40}};
const store::Structure kRows = {{"INDEKS", 'N', 8},    {"NAZWA", 'C', 50},    {"KOD_PROD", 'C', 20},
                                {"KOD", 'C', 1},       {"CENAZ", 'N', 12, 2}, {"CENAS", 'N', 12, 2},
                                {"CENAR", 'N', 12, 2}, {"ILOSC", 'N', 12, 3}, {"VAT", 'N', 2}};

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return text::to_utf8(all.str(), text::CodePage::Win1250);
}

template <class Fn>
void each_line(const std::string& text, Fn fn) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fn(line);
  }
}

// The card's cost: stan_wz / stan, else its stored cost.
double card_cost(store::Session& s) {
  const double stan = num(s, "MG", "stan");
  return stan != 0 ? num(s, "MG", "stan_wz") / stan : num(s, "MG", "cenaz");
}

bool stock_card(store::Session& s, double ind) {
  if (trade::seek_index(s, "MG", ind)) return true;
  return s.append_blank("MG") && s.replace("MG", {{"indeks", Value(ind, 0)}});
}

}  // namespace

std::filesystem::path part_list_folder(Context& cx) {
  const std::string w = text::alltrim(trade::var_text(cx, "std_pth_xfr", "c:\\import"));
  if (w.empty()) return cx.data_dir();
  return shell::settings::native_folder(cx, w);
}

PartListImport::PartListImport(Context& cx, PartListOrder order) : cx_(cx), order_(order) {
  store::Session& s = *cx_.session;
  work_cursor(s, kFileList, kFiles, kFileListArea);
  work_cursor(s, kPreview, kRows, kPreviewArea);
}

void PartListImport::choose(ListKind kind) {
  kind_ = kind;
  store::Session& s = *cx_.session;
  work_cursor(s, kFileList, kFiles, kFileListArea);
  const std::filesystem::path dir = part_list_folder(cx_);
  const std::string ext = kind == ListKind::Xfr ? ".xfr" : ".rw";
  std::error_code ec;
  if (!dir.empty() && std::filesystem::is_directory(dir, ec))
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      if (!e.is_regular_file(ec) || text::lower(e.path().extension().string()) != ext) continue;
      if (s.append_blank(kFileList))
        s.replace(kFileList, {{"plik", Value(text::left(e.path().filename().string(), 40))}});
    }
  s.go_top(kFileList);
  preview_current();
}

void PartListImport::preview_current() {
  store::Session& s = *cx_.session;
  work_cursor(s, kPreview, kRows, kPreviewArea);
  rows_ = 0;
  file_.clear();
  if (!trade::is_open(s, kFileList) || s.eof(kFileList)) return;
  file_ = part_list_folder(cx_) / text::alltrim(txt(s, kFileList, "plik"));
  const std::string text = read_text(file_);
  if (kind_ == ListKind::Xfr)
    preview_xfr(text);
  else
    preview_rw(text);
  s.go_top(kPreview);
}

void PartListImport::add_row(double ind, const std::string& nazwa, const std::string& kod_prod,
                             const std::string& kod, double cenaz, double cenas, double ilosc) {
  store::Session& s = *cx_.session;
  if (!s.append_blank(kPreview)) return;
  s.replace(kPreview, {{"indeks", Value(ind, 0)},
                       {"nazwa", Value(nazwa)},
                       {"kod_prod", Value(kod_prod)},
                       {"kod", Value(kod)},
                       {"cenaz", Value(cenaz, 2)},
                       {"cenas", Value(cenas, 2)},
                       {"cenar", Value(cenas, 2)},
                       {"ilosc", Value(ilosc, 3)},
                       {"vat", Value(trade::var_num(cx_, "glob_vat_a", 23), 0)}});
  ++rows_;
}

void PartListImport::preview_xfr(const std::string& text) {
  trade::AreaGuard guard(cx_);
  const double eur = trade::ask_krs(cx_, "EUR");
  each_line(text, [&](const std::string& raw) {
    const std::optional<XfrLine> l = parse_xfr_line(raw);
    if (!l) return;
    const PartGoods g = goods_of_part(cx_, {l->code, l->flag, l->nazwa}, PartVariant::PartList);
    add_row(g.indeks, l->nazwa, l->code, l->flag, g.indeks != 0 ? g.cost : 0,
            text::r2(g.cena * eur), l->ilosc);
    log_search(l->code, l->ilosc);
  });
}

void PartListImport::preview_rw(const std::string& text) {
  trade::AreaGuard guard(cx_);
  store::Session& s = *cx_.session;
  each_line(text, [&](const std::string& raw) {
    const std::optional<RwLine> l = parse_rw_line(raw);
    if (!l) return;
    double ind = l->indeks;
    std::string kod = l->kod_prod, nazwa = l->nazwa;
    if (ind != 0) {
      if (trade::goods_card_at(cx_, ind, {{"kod_prod", Value(kod)}}) == trade::Keyed::Found)
        kod = txt(s, "CN", "kod_prod");
    } else if (trade::seek_in(s, "CN", 2, Value(text::pad_right(text::upper(kod), 20)))) {
      ind = num(s, "CN", "indeks");
    }
    double cost = 0, price = 0;
    if (ind != 0) {
      trade::seek_index(s, "CN", ind);
      if (text::alltrim(nazwa).empty()) nazwa = text::rtrim(txt(s, "CN", "nazwa"));
      if (stock_card(s, ind)) cost = card_cost(s);
      trade::seek_index(s, "CN", ind);
      price = text::val(trade::test_cena(cx_, ind, "D"));
    }
    add_row(ind, nazwa, kod, "", cost, price, l->ilosc);
    log_search(kod, l->ilosc);
  });
}

void PartListImport::log_search(const std::string& code, double qty) {
  store::Session& s = *cx_.session;
  const std::string kod = text::alltrim(code);
  if (kod.empty() || !trade::is_open(s, "CEN_ZEW") || !trade::is_open(s, "SG")) return;
  trade::AreaGuard guard(cx_);
  const double stan = trade::is_open(s, "MG") ? num(s, "MG", "stan") : 0;
  if (!trade::seek_in(s, "CEN_ZEW", 1, Value(text::upper(kod))) || !s.append_blank("SG")) return;
  s.replace("SG", {{"kod_prod", Value(code)},
                   {"magazyn", Value(trade::var_num(cx_, "mag_akt", 1), 0)},
                   {"typ_zap", Value("Z")},
                   {"user", Value(trade::var_text(cx_, "has_user"))},
                   {"time_rej", Value(cx_.clock().now())},
                   {"stan", Value(stan, 3)},
                   {"ilosc", Value(qty, 3)},
                   {"status", Value(qty <= stan ? "OK" : "NO")}});
}

int PartListImport::load(bool erase_file) {
  trade::AreaGuard guard(cx_);
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kPreview)) return 0;
  int written = 0;
  for (bool m = s.go_top(kPreview); m && !s.eof(kPreview); m = s.skip(1, kPreview)) {
    const double ind = num(s, kPreview, "indeks"), ilosc = num(s, kPreview, "ilosc");
    trade::Fields card;
    if (ind != 0 && trade::seek_index(s, "CN", ind))
      for (const char* n : {"producent", "jedn_miary", "uzup"})
        card.push_back({n, val(s, "CN", n)});
    double rz = 0, cenaz = 0, cenaz_2 = 0;
    if (ind != 0 && trade::seek_index(s, "MG", ind)) {
      trade::RecordLock lock(s, "MG");
      if (lock.held()) {
        s.refresh_record("MG");
        const double dp = num(s, "MG", "stan_dp");
        rz = std::max(0.0, std::min(ilosc, dp));
        if (rz != 0) s.replace("MG", {{"stan_dp", Value(trade::r3(dp - rz), 3)}});
      }
      cenaz = num(s, "MG", "cenaz");
      cenaz_2 = num(s, "MG", "cenaz_bis");
    }
    const DateTime now = cx_.clock().now();
    const std::string godz = trade::time_of_day(now);
    if (!s.append_blank("REZ")) break;
    trade::Fields f = {{"zlecenie", Value(order_.zlecenie, 0)},
                       {"pozycja", Value(order_.pozycja, 0)},
                       {"magazyn", Value(order_.magazyn, 0)},
                       {"firma", Value(trade::var_num(cx_, "ser_firm"), 0)},
                       {"system", Value(trade::var_num(cx_, "ser_sys"), 0)},
                       {"indeks", Value(ind, 0)},
                       {"nazwa", val(s, kPreview, "nazwa")},
                       {"kod_prod", val(s, kPreview, "kod_prod")},
                       {"vat", val(s, kPreview, "vat")},
                       {"cenaz", Value(cenaz, 4)},
                       {"cenaz_2", Value(cenaz_2, 4)},
                       {"cenas", val(s, kPreview, "cenas")},
                       {"cenar", val(s, kPreview, "cenas")},
                       {"rabat", Value(order_.rabat, 1)},
                       {"rabat_dod", Value(order_.rabat_dod, 1)},
                       {"ilosc", Value(ilosc, 3)},
                       {"rezerwacja", Value(rz, 3)},
                       {"stat_zam", Value("S")},
                       {"data_rej", Value(now.date())},
                       {"godz_rej", Value(godz)},
                       {"data_upd", Value(now.date())},
                       {"godz_upd", Value(godz)}};
    f.insert(f.end(), card.begin(), card.end());
    s.replace("REZ", f);
    ++written;
  }
  s.flush();
  std::error_code ec;
  if (erase_file && !file_.empty()) std::filesystem::remove(file_, ec);
  return written;
}

}  // namespace qel::service
