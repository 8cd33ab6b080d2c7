/*
 * Reads the settings of the four lists from the cen_ variables, maps a format to its table and
 * opens that table in work area 103 as CEN_ZEW. open_list does the heavy part: it makes the
 * folder, the table and the index when they are absent, and only then opens them for use. The
 * lists share the one area and alias, so opening one replaces another. Results depend on the
 * session's selected area, which open_list changes on success.
 */
#include "prices/price_lists.h"

#include <filesystem>
#include <system_error>

#include "data/catalogue/catalogue.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/cen_zew.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

namespace fs = std::filesystem;

// Formats whose table is defined here rather than by a template of the main database.
constexpr std::string_view kOwnLayout = R"(FLAGA,C,1
KOD_PROD,C,20
NAZWA,C,50
GRUPA,C,2
CENA_OLD,N,12,2
CENA_D,N,12,2
CENA_Z,N,12,2
VAT,N,2
CENA,N,12,2
JEDN_MIARY,C,6
PAKOW,N,8
)";
// Has TIME_CEN and CENA_T, which the columns of format Z need, but no flag, group, unit or pack
// field.
constexpr std::string_view kZLayout = R"(TIME_CEN,T,8
KOD_PROD,C,20
NAZWA,C,50
CENA_OLD,N,12,2
CENA_T,N,12,2
CENA_D,N,12,2
VAT,N,2
CENA,N,12,2
)";

// Turns one line into one field, in the order written. A last line without a newline is still
// read, and a line that parse_field_line refuses is passed over without a message.
store::Structure parse(std::string_view lines) {
  store::Structure out;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    store::FieldDef f;
    if (store::parse_field_line(std::string(lines.substr(at, end - at)), f)) out.push_back(f);
    at = end + 1;
  }
  return out;
}

// Without a dialog service the message is dropped, so callers must go by the returned ListOpen.
void tell(Context& cx, const char* text, const char* title, int seconds = 0) {
  if (cx.dialogs) cx.dialogs->tell(text, title, seconds);
}

}  // namespace

bool ListSettings::configured() const {
  return !text::alltrim(frm).empty() && !text::alltrim(trg).empty();
}

// src and plk are trimmed here because list_settings keeps them as read, unlike trg and frm.
std::string ListSettings::source_file() const {
  return data::fun_pth(text::alltrim(src)) + text::alltrim(plk);
}

// For n outside 1 to 4 the texts stay empty, so configured() is false and no variable is read.
ListSettings list_settings(Context& cx, int n) {
  ListSettings l;
  l.n = n;
  if (n < 1 || n > 4) return l;
  const std::string k = std::to_string(n);
  auto t = [&](const std::string& name) { return trade::var_text(cx, name); };
  l.naz = t("cen_naz" + k);
  l.trg = text::alltrim(t("cen_trg" + k));
  l.src = t("cen_src" + k);
  l.plk = t("cen_plk" + k);
  l.frm = text::upper(text::alltrim(t("cen_frm" + k)));
  l.wal = t("cen_wal" + k);
  l.dst = trade::var_num(cx, "cen_dst" + k);
  // The prefix number comes before the list number: pr[1] of list 3 is read from cen_pr23.
  for (int p = 0; p < 5; ++p) l.pr[p] = text::alltrim(t("cen_pr" + std::to_string(p + 1) + k));
  return l;
}

int main_list(Context& cx) {
  return static_cast<int>(trade::var_num(cx, "cen_main"));
}

// With cen_main 3 not configured and lists 2 and 4 configured, the result is 2.
int first_list(Context& cx) {
  int m = main_list(cx);
  if (m >= 1 && m <= 4 && list_settings(cx, m).configured()) return m;
  for (int n = 1; n <= 4; ++n)
    if (list_settings(cx, n).configured()) return n;
  return 0;
}

std::string list_table(std::string_view format) {
  return data::price_list_table(format);
}

// An unknown letter gives an empty structure rather than an error.
store::Structure list_structure(std::string_view format) {
  std::string f = text::upper(text::alltrim(format));
  if (f == "Z") return parse(kZLayout);
  if (f == "E" || f == "I" || f == "T" || f == "N") return parse(kOwnLayout);
  std::string table = list_table(f);
  return table.empty() ? store::Structure{} : data::structure_of(table);
}

// On success area 103 stays selected; on failure a message is shown and the caller's area is
// selected again if it was changed. A bad format returns before anything is closed, so the list
// opened earlier stays open.
ListOpen open_list(Context& cx, const ListSettings& l) {
  std::string table = list_table(l.frm);
  if (table.empty()) {
    tell(cx, "Niewłaściwy format cennika - skoryguj 'opcje'...", "Nic z tego...");
    return ListOpen::BadFormat;
  }
  store::Session& s = *cx.session;
  const fs::path folder = data::data_file(cx, l.trg);
  // The error code keeps the file calls from throwing; the directory test below decides whether to
  // go on.
  std::error_code ec;
  fs::create_directories(folder, ec);
  bool ready = false;
  if (fs::is_directory(folder, ec)) {
    s.close(kListArea);
    const std::string base = data::fun_pth(l.trg) + table;
    fs::path dbf = data::data_file(cx, base + ".DBF");
    if (!fs::exists(dbf, ec)) {
      int back = s.current();
      s.select(kListArea);
      store::CreateOptions co;
      co.overwrite = false;  // another station may have made it meanwhile
      if (s.create(folder / (table + ".DBF"), list_structure(l.frm), "CEN_ZEW", co))
        s.close(kListArea);
      s.select(back);
      dbf = data::data_file(cx, base + ".DBF");
    }
    // The index is built from the table, so it comes second, and only when its file is absent. An
    // existing one is used as it is.
    fs::path idx = data::data_file(cx, base + ".IDX");
    if (fs::exists(dbf, ec) && !fs::exists(idx, ec)) {
      int back = s.current();
      s.select(kListArea);
      if (data::open_dbf(cx, base, "E", "CEN_ZEW")) {
        if (store::WorkArea* wa = s.area(kListArea))
          s.index_to(*wa, folder / (table + ".IDX"), "UPPER(kod_prod)");
        s.close(kListArea);
      }
      s.select(back);
      idx = data::data_file(cx, base + ".IDX");
    }
    // Judged by the files on disk, not by the result of create, so a table made by another station
    // meanwhile counts too.
    ready = fs::exists(dbf, ec) && fs::exists(idx, ec);
  }
  if (!ready) {
    tell(cx,
         "W określonej w parametrach lokalizacji nie udało się założyć wskazanego cennika dostawcy",
         "Nic z tego");
    return ListOpen::NotMade;
  }
  const std::string base = data::fun_pth(l.trg) + table;
  int back = s.current();
  s.select(kListArea);
  bool opened = data::open_dbf(cx, base, "S", "CEN_ZEW", {base + ".IDX"});
  if (!opened) {
    s.select(back);
    tell(cx, "Nie mogę otworzyć pliku z cennikiem dostawcy", "Nic z tego");
    return ListOpen::NotOpened;
  }
  return ListOpen::Opened;
}

}  // namespace qel::prices
