/*
 * Takes central-bank rates from an answer file into TAB_KUR and serves the buttons and the export
 * of the rate window. A fetch runs one way: fetch_nbp writes the file, read_answer parses all of
 * it before the first write, the file is removed and the session flushed. The name slots wal_k<n>
 * and wal_n<n> are shared state: read_answer overwrites them and the button captions read them, so
 * open() and refresh() load the settings group first, and open() loads it again after its fetch.
 */
#include "prices/nbp_rates.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <tuple>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "prices/nbp_fetch.h"
#include "prices/rate_table.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;
namespace g = shell::settings::groups;

std::string ymd(Date d) {
  if (d.empty()) return {};
  int y = 0, m = 0, dd = 0;
  d.ymd(y, m, dd);
  char b[16];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", y, m, dd);
  return b;
}

// The pattern checks digits and dots only; 2024.13.01 fits it and is left to Date::from_ymd to
// refuse. The fixed digit counts also keep stoi from throwing.
std::optional<Date> from_ymd(const std::string& s) {
  static const std::regex shape("^([0-9]{4})\\.([0-9]{2})\\.([0-9]{2})$");
  std::smatch m;
  if (!std::regex_match(s, m, shape)) return std::nullopt;
  return Date::from_ymd(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
}

// Takes plain digits with an optional dot and decimals: 4.2731 passes, while an empty text, -1,
// 4,27 and 1e5 are refused, so no rate below 0 gets through.
std::optional<double> rate_of(const std::string& s) {
  static const std::regex shape("^[0-9]+(\\.[0-9]+)?$");
  std::string t = text::alltrim(s);
  if (!std::regex_match(t, shape)) return std::nullopt;
  return text::val(t);
}

// The newest day of the rate table (empty when it has no row).
Date newest_day(store::Session& s) {
  Date newest;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return newest;
  store::AreaGuard back(s);
  s.scan(*wa, [&] {
    Date d = trade::val(s, "TAB_KUR", "data").date();
    if (d > newest) newest = d;
    return true;
  });
  return newest;
}

// Characters an answer line may hold: far more than its seven columns.
constexpr size_t kAnswerMaxLine = 1000;
// The width of the rate fields of TAB_KUR (N(19,8)).
constexpr int kRateWidth = 19;

// One line of the answer by its columns, and whether it passes.
struct AnswerLine {
  // Columns by position: 0 type letter, 1 day, 2 table number, 3 symbol, 4 name, 5 first rate, 6
  // second rate.
  std::vector<std::string> f;
  Date day;
  double k1 = 0, k2 = 0;
  bool ok = false;
};

AnswerLine answer_line(const std::string& line) {
  AnswerLine l;
  std::vector<std::string>& f = l.f;
  size_t at = 0;
  for (;;) {
    size_t tab = line.find('\t', at);
    f.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  static const std::regex symbol("^[A-Z]{3}$");
  // typ_ok guards every index below: without six columns, f[1], f[3] and f[5] are never touched.
  // Six are enough because an A line may end after its one rate.
  const bool typ_ok = f.size() >= 6 && f[0].size() == 1 && f[0][0] >= 'A' && f[0][0] <= 'Z';
  auto day = typ_ok ? from_ymd(text::left(f[1], 10)) : std::nullopt;
  auto k1 = typ_ok ? rate_of(f[5]) : std::nullopt;
  // An A line gets 0 as its second rate. For any other type a missing seventh column is read as an
  // empty text, which rate_of refuses, so the line fails.
  auto k2 = typ_ok && f[0] != "A" ? rate_of(f.size() > 6 ? f[6] : "") : std::optional<double>(0);
  if (!typ_ok || !day || !std::regex_match(f[3], symbol) || !k1 || !k2) return l;
  l.day = *day;
  l.k1 = *k1;
  l.k2 = *k2;
  l.ok = true;
  return l;
}

// Returning false from the callback ends the scan at the first row. A closed table also gives
// false, which is why open() asks is_open first.
bool has_rows(store::Session& s) {
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return false;
  bool any = false;
  store::AreaGuard back(s);
  s.scan(*wa, [&] {
    any = true;
    return false;
  });
  return any;
}

// An empty table still gives the list a row to stand on, dated far in the
// past so that the first real fetch is newer.
void add_placeholders(Context& cx) {
  const Date day = *Date::from_ymd(1410, 7, 15);
  for (auto [sym, rate] : {std::pair{"EUR", 4.0}, std::pair{"USD", 3.0}})
    if (rate_row(cx, sym, day, "")) cx.session->replace("TAB_KUR", {{"kurs_sr", Value(rate, 8)}});
  cx.session->flush();
}

Date first_of_year(Date d) {
  return *Date::from_ymd(d.year(), 1, 1);
}

}  // namespace

// February 2024 gives month -1, which becomes November 2023; day 1 exists in every month, so the
// result can be dereferenced unchecked.
Date earliest_from(Date d) {
  int y = d.year(), m = d.month() - 3;
  if (m < 1) {
    m += 12;
    --y;
  }
  return *Date::from_ymd(y, m, 1);
}

// Works in two passes: the first only collects lines in memory, the second writes. Damage found in
// the first, even on the last line, therefore leaves TAB_KUR and the slots as they were.
AnswerRead read_answer(Context& cx, const fs::path& file) {
  AnswerRead r;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  r.damage = text::check_lines(bytes, {text::CodePage::Win1250, false, kAnswerMaxLine, true});
  std::vector<AnswerLine> taken;
  size_t n = 0;
  for (size_t from = 0; !r.damage && from < bytes.size();) {
    ++n;
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(from, end - from);
    from = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Blank lines are not counted as skipped, but n has counted them, so a damage report names the
    // line as it stands in the file.
    if (raw.empty()) continue;
    AnswerLine l = answer_line(text::to_utf8(raw, text::CodePage::Win1250));
    if (!l.ok) {
      ++r.skipped;
      continue;
    }
    // A rate its field cannot hold would stop the writing half way.
    if (!text::fits_field(l.k1, kRateWidth, 8) || !text::fits_field(l.k2, kRateWidth, 8))
      r.damage = text::Damage{n, "kurs poza zakresem pola"};
    taken.push_back(std::move(l));
  }
  if (r.damage) {
    r.skipped = 0;
    return r;
  }
  std::vector<std::string> symbols;
  store::Session& s = *cx.session;
  for (const AnswerLine& l : taken) {
    const std::vector<std::string>& f = l.f;
    const std::string sym = f[3];
    // Slots go to symbols in the order they first appear; from the 49th on a symbol gets no slot,
    // but its rates are still written.
    if (std::find(symbols.begin(), symbols.end(), sym) == symbols.end()) {
      symbols.push_back(sym);
      if (symbols.size() <= kCurrencyButtons) {
        const std::string n = std::to_string(symbols.size());
        trade::set_var(cx, "wal_k" + n, Value(sym));
        trade::set_var(cx, "wal_n" + n, Value(text::left(f[4], 20)));
      }
    }
    // rate_row leaves TAB_KUR on the row for this currency and day, which the replace below fills,
    // so nothing may move the area between them.
    if (!rate_row(cx, sym, l.day, text::left(f[2], 15))) continue;
    // A lines touch only kurs_sr and other types only kurs_kd and kurs_sd, so both kinds can fill
    // one row without wiping each other's rates.
    if (f[0] == "A")
      s.replace("TAB_KUR", {{"kurs_sr", Value(l.k1, 8)}});
    else
      s.replace("TAB_KUR", {{"kurs_kd", Value(l.k1, 8)}, {"kurs_sd", Value(l.k2, 8)}});
    ++r.lines;
  }
  return r;
}

NbpRates::NbpRates(Context& cx) : cx_(cx), buttons_(kCurrencyButtons) {}

NbpRates::~NbpRates() = default;

void NbpRates::open() {
  shell::settings::read_group(cx_, g::kWaluty);
  kod_wal_ = "EUR";
  to = cx_.clock().today();
  from = earliest_from(to);
  store::Session& s = *cx_.session;
  Date newest = newest_day(s);
  if (newest.empty() || newest < to) {
    if (cx_.dialogs && cx_.dialogs->ask_yes_no("Czy mam spróbować pobrać aktualną tabelę kursów?",
                                               "Ostatnia data to: " + ymd(newest))) {
      // With 8 March 2024 as the newest day and 15 March as today, 8 March is fetched again; with
      // a newest day in 2023 the fetch starts on 1 January 2024.
      Date d0 = newest.empty() || newest.year() < to.year() ? first_of_year(to) : newest;
      fetch(d0, to);
    }
  }
  // The names this fetch put into the slots are not kept.
  shell::settings::read_group(cx_, g::kWaluty);
  label_buttons();
  if (trade::is_open(s, "TAB_KUR") && !has_rows(s)) add_placeholders(cx_);
  choose("  " + kod_wal_);
}

void NbpRates::label_buttons() {
  store::Session& s = *cx_.session;
  Date newest = newest_day(s);
  // Sorted downwards, so USD stands before EUR; past 48 symbols the alphabetically first ones get
  // no button.
  std::set<std::string, std::greater<>> symbols;
  if (store::WorkArea* wa = s.area(s.area_of("TAB_KUR")); wa && !newest.empty()) {
    store::AreaGuard back(s);
    s.scan(*wa, [&] {
      if (trade::val(s, "TAB_KUR", "data").date() == newest)
        symbols.insert(text::upper(trade::txt(s, "TAB_KUR", "waluta")));
      return true;
    });
  }
  buttons_.assign(kCurrencyButtons, "");
  size_t k = 0;
  for (const std::string& sym : symbols) {
    if (k == kCurrencyButtons) break;
    buttons_[k++] = "  " + sym + "  -  " + name_of(sym);
  }
}

std::string NbpRates::name_of(const std::string& symbol) const {
  for (int n = 1; n <= kCurrencyButtons; ++n)
    if (text::alltrim(trade::var_text(cx_, "wal_k" + std::to_string(n))) == text::alltrim(symbol))
      return text::alltrim(trade::var_text(cx_, "wal_n" + std::to_string(n)));
  return {};
}

// Relies on the caption layout: "  USD  -  name" gives USD.
void NbpRates::choose(const std::string& caption) {
  kod_wal_ = text::left(text::ltrim(caption), 3);
}

bool NbpRates::fetch(Date d0, Date d1) {
  auto file = fetch_nbp(d0, d1, nbp_base());
  if (!file) {
    if (cx_.dialogs) cx_.dialogs->tell("Nie uzyskano odpowiedzi...", "Nic z tego...");
    return false;
  }
  AnswerRead r = read_answer(cx_, *file);
  // Removed before the damage test, so a refused answer does not leave its file behind.
  remove_answer(*file);
  if (r.damage) {
    if (cx_.dialogs)
      cx_.dialogs->tell(text::refusal_text("odpowiedzi banku", *r.damage), "Nic z tego...");
    return false;
  }
  cx_.session->flush();
  if (r.skipped && cx_.dialogs)
    cx_.dialogs->tell("Pominięto błędne wiersze odpowiedzi banku: " + std::to_string(r.skipped),
                      "Są problemy...", 4);
  return true;
}

bool NbpRates::refresh() {
  shell::settings::read_group(cx_, g::kWaluty);
  bool fetched = false;
  // The limit counts back from `to`, not from today: with `to` on 20 May the earliest day allowed
  // is 1 February.
  if (!from.empty() && from < earliest_from(to)) {
    if (cx_.dialogs) cx_.dialogs->tell("Co najwyżej trzy miesiące...");
  } else {
    fetched = fetch(from, to);
  }
  // Saves the slots as the fetch filled them; without a fetch it writes back what was read above.
  shell::settings::write_group(cx_, g::kWaluty);
  label_buttons();
  return fetched;
}

fs::path NbpRates::export_file() const {
  return data::data_file(
      cx_, data::fun_pth(trade::var_text(cx_, "has_folder")) + "tab_kur_" + kod_wal_ + ".xls");
}

fs::path NbpRates::export_table(size_t sheet_rows) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area(s.area_of("TAB_KUR"));
  if (!wa) return {};
  std::vector<std::vector<Value>> rows;
  const store::Structure& fields = wa->table->fields();
  {
    store::AreaGuard back(s);
    s.scan(*wa, [&] {
      std::vector<Value> r;
      for (const store::FieldDef& f : fields) r.push_back(trade::val(s, "TAB_KUR", f.name));
      rows.push_back(std::move(r));
      return true;
    });
  }
  auto col = [&](const char* name) {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return i;
    return size_t(0);
  };
  const size_t d = col("DATA"), w = col("WALUTA");
  std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    // Newest day first, and within a day the symbols downwards; the cut below relies on this
    // order.
    return std::make_tuple(a[d].date(), a[w].text()) > std::make_tuple(b[d].date(), b[w].text());
  });
  // An Excel 5 sheet holds 16,384 rows: the newest rates go in.
  size_t left_out = rows.size() > sheet_rows ? rows.size() - sheet_rows : 0;
  // The oldest rows fall off the end: of 20,000 rows at the default limit, 3,617 are left out.
  rows.resize(std::min(rows.size(), sheet_rows));
  fs::path file = export_file();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  size_t next = 0;
  bool ok = transfer::copy_to_xl5(
      file, fields,
      [&](transfer::Row& r) {
        if (next >= rows.size()) return false;
        r = rows[next++];
        return true;
      },
      cx_.errors());
  if (!ok) return {};
  if (cx_.dialogs) {
    std::string text = "Plik: " + file.string() + " został zapisany...";
    if (left_out)
      text += "\nArkusz mieści " + std::to_string(sheet_rows) +
              " wierszy: pominięto najstarszych kursów: " + std::to_string(left_out);
    cx_.dialogs->tell(text, "Gotowe...", 4);
  }
  return file;
}

}  // namespace qel::prices
