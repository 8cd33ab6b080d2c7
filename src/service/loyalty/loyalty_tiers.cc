/*
 * Moves the loyalty discounts between a LoyaltyForm and the loj_* variables, and replaces the NISP
 * parts list from a DBF file. Reading and saving share one settings group: the form is a detached
 * copy, and its values reach the variables and the file through save_loyalty. The import checks
 * the user's right, finds the file, loads its rows into memory, and then opens the list in mode
 * "E", empties it and appends the rows one by one. Each row gets its indeks from a lookup in CN by
 * part number. After the attempt the list is opened again in mode "S", whether or not the emptying
 * took place.
 */
#include "service/loyalty/loyalty_tiers.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace fs = std::filesystem;

namespace {

using trade::num;
using trade::txt;

constexpr const char* kNoWay = "Nic z tego...";
constexpr int kNispArea = 526;

std::string n(int i) {
  return std::to_string(i);
}

// Any area that already holds NISP is closed first, so the same alias can be opened again in
// another mode. A failed call therefore leaves the list closed, not in its former mode.
bool open_list(Context& cx, const char* mode) {
  store::Session& s = *cx.session;
  if (const int a = s.area_of("NISP")) s.close(a);
  s.select(kNispArea);
  data::DbcRequest r;
  r.baza = "VUD";
  r.a_plik = "NIS_PAR";
  r.stato = mode;
  r.ali = "NISP";
  return data::open_dbc(cx, r);
}

}  // namespace

// One of the two letters anywhere in has_status is enough, so "XD" passes and an empty status does
// not.
bool may_change_loyalty(Context& cx) {
  const std::string st = trade::var_text(cx, "has_status");
  return st.find('A') != std::string::npos || st.find('D') != std::string::npos;
}

LoyaltyForm read_loyalty(Context& cx) {
  shell::settings::read_group(cx, shell::settings::groups::kLoj);
  LoyaltyForm f;
  for (int i = 0; i < 10; ++i) {
    f.uslugi[i] = trade::var_num(cx, "loj_u" + n(i + 1));
    f.towary[i] = trade::var_num(cx, "loj_t" + n(i + 1));
  }
  for (int i = 0; i < 3; ++i)
    f.teksty[i] = text::rtrim(trade::var_text(cx, "loj_tekst" + n(i + 1)));
  // Every value but exactly "N" counts as "T", so an empty or unknown setting falls back to the
  // list.
  f.lista = trade::var_text(cx, "loj_lista") == "N" ? "N" : "T";
  f.pth = text::rtrim(trade::var_text(cx, "loj_pth"));
  return f;
}

bool save_loyalty(Context& cx, const LoyaltyForm& f) {
  // The right is tested before the first variable is set, so a refusal changes neither memory nor
  // the file.
  if (!may_change_loyalty(cx)) {
    if (cx.dialogs) cx.dialogs->tell("Brak uprawnień do zmiany rabatów...", kNoWay, 4);
    return false;
  }
  for (int i = 0; i < 10; ++i) {
    trade::set_var(cx, "loj_u" + n(i + 1), Value(text::r2(f.uslugi[i] * 10) / 10, 1));
    trade::set_var(cx, "loj_t" + n(i + 1), Value(text::r2(f.towary[i] * 10) / 10, 1));
  }
  for (int i = 0; i < 3; ++i) trade::set_var(cx, "loj_tekst" + n(i + 1), Value(f.teksty[i]));
  trade::set_var(cx, "loj_lista", Value(f.lista == "N" ? "N" : "T"));
  trade::set_var(cx, "loj_pth", Value(f.pth));
  // The variables already hold the new values here; false means that the group was not written,
  // and the success message is left out.
  if (!shell::settings::write_group(cx, shell::settings::groups::kLoj)) return false;
  if (cx.dialogs) cx.dialogs->tell("Rabaty zostały zapamiętane...", "Już !");
  return true;
}

ImportResult import_loyalty_list(Context& cx, const std::string& folder,
                                 const std::function<void(int)>& progress) {
  ImportResult out;
  if (!may_change_loyalty(cx)) {
    if (cx.dialogs) cx.dialogs->tell("Brak uprawnień do pobrania listy...", kNoWay, 4);
    // A missing right returns the same step as a list that cannot be opened in mode "E"; the
    // difference is in the message.
    out.step = ImportResult::Step::Busy;
    return out;
  }
  store::Session& s = *cx.session;
  const std::string box = text::alltrim(folder);
  // A blank folder gives an empty path, which goes straight to the NoFile answer without asking
  // the file system.
  const fs::path dir = box.empty() ? fs::path() : shell::settings::native_folder(cx, box);
  const fs::path file = dir.empty() ? fs::path() : shell::settings::file_in(dir, "QX_PAR.DBF");
  std::error_code ec;
  // With the error code passed in, exists answers false for a path it cannot examine instead of
  // throwing.
  if (file.empty() || !fs::exists(file, ec)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie znalazłem pliku QX_PAR.dbf w podanej lokalizacji...", kNoWay, 5);
    out.step = ImportResult::Step::NoFile;
    return out;
  }
  trade::AreaGuard guard(cx);
  // The whole file first: the list is emptied only when there is something to
  // put in. Each record is read by field number, the names taken once.
  std::vector<std::string> names;
  // Position i in a row belongs to names[i]; the loops below rely on both having the same order
  // and length.
  std::vector<std::vector<Value>> rows;
  {
    s.select(0);
    store::UseOptions uo;
    uo.alias = "QX_PAR_IMP";
    if (!s.use(file, uo)) {
      out.step = ImportResult::Step::Unreadable;
      return out;
    }
    store::Table& t = *s.cur()->table;
    // Lower case lets the comparisons with "partnr" and "indeks" work whatever case the file uses.
    for (const store::FieldDef& f : t.fields()) names.push_back(text::lower(f.name));
    const int area = s.current();
    s.scan(*s.area(area), [&] {
      std::vector<Value> r;
      r.reserve(names.size());
      for (size_t i = 0; i < names.size(); ++i) r.push_back(t.get(static_cast<int>(i)));
      rows.push_back(std::move(r));
      return true;
    });
    s.close(area);
  }
  // Emptying the list needs mode "E". If that fails, the rows read so far are dropped and the code
  // goes on to the reopening below, because open_list has closed the shared list.
  if (!open_list(cx, "E")) {
    if (cx.dialogs)
      cx.dialogs->tell(
          "Żeby wczytać te dane muszę mieć na kilkanaście sekund wyłączność na "
          "korzystanie z programu a niestety ktoś pracuje...",
          kNoWay, 5);
    out.step = ImportResult::Step::Busy;
  } else {
    ui::Notice wait;
    if (cx.dialogs)
      wait = cx.dialogs->notice("Trwa import listy części programu lojalnościowego, czekaj...");
    store::WorkArea* wa = s.area("NISP");
    s.zap("NISP");
    // Each part's goods are found as it is appended: one write per record.
    out.records = static_cast<int>(rows.size());
    int left = out.records;
    // Which of the file's fields the list has, found once for every row.
    std::vector<size_t> kept;
    // names.size() stands for "no such field"; the range test in the row loop then leaves the part
    // number empty.
    size_t partnr_at = names.size();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "partnr") partnr_at = i;
      // Fields the list lacks are passed over. The file's own indeks is left out too, since the
      // row loop adds one found in CN.
      if (wa->table->field_index(names[i]) >= 0 && names[i] != "indeks") kept.push_back(i);
    }
    for (const std::vector<Value>& r : rows) {
      // The count drops before the call, so three rows report 2, 1 and 0.
      if (progress) progress(--left);
      trade::Fields taken;
      taken.reserve(kept.size() + 1);
      for (size_t i : kept) taken.push_back({names[i], r[i]});
      std::string partnr;
      if (partnr_at < names.size() && r[partnr_at].is_text()) partnr = r[partnr_at].text();
      // The key is brought to 18 characters: "AB-1" is followed by 14 blanks.
      const std::string key = text::pad_right(text::alltrim(partnr), 18);
      double ind = 0;
      {
        trade::AreaGuard inner(cx);
        // When CN is not open or has no such part, ind stays 0: the record is still appended but
        // not counted as matched.
        if (trade::is_open(s, "CN") && trade::seek_in(s, "CN", 2, Value(key)))
          ind = num(s, "CN", "indeks");
      }
      if (ind != 0) ++out.matched;
      taken.push_back({"indeks", Value(ind, 0)});
      if (s.append_blank("NISP")) s.replace("NISP", taken);
    }
    // The folder is remembered once the list has been refilled. Writing the group also stores the
    // other loj_* values as they stand in memory.
    trade::set_var(cx, "loj_pth", Value(box));
    shell::settings::write_group(cx, shell::settings::groups::kLoj);
  }
  bool reopened = false;
  // The loop stops at the first success. After three failures NotReopened replaces the earlier
  // step, even Busy, while the counts are kept.
  for (int i = 0; i < 3 && !reopened; ++i) reopened = open_list(cx, "S");
  if (!reopened) {
    if (cx.dialogs)
      cx.dialogs->tell("Musisz na chwilę wyjść z programu i ponownie do niego wejść...",
                       "Drobny kłopot...", 6);
    out.step = ImportResult::Step::NotReopened;
  }
  if (reopened) s.go_top("NISP");
  return out;
}

}  // namespace qel::service
