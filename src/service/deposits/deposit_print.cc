/*
 * Turns the deposit under DPZ's record pointer into a printable document. The values that are not
 * plain fields go out first as named variables through set(), then the record is copied into a
 * one-row cursor, and service_document is called last, when both are in place. Nothing is printed
 * or saved here; the caller gets the document, or nullopt when DPZ is closed, stands at its end,
 * or the copy can't be made.
 */
#include "service/deposits/deposit_print.h"

#include <filesystem>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "service/issue/issue_print.h"
#include "service/tables/work_cursor.h"
#include "shell/lib/letterhead_images.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

constexpr const char* kDpz = "DPZ";
constexpr const char* kPrintCopy = "DPZ_DRK";
constexpr int kPrintCopyArea = 31215;

// This structure also drives the copying below: each name here is read from DPZ under the same
// name, so a new field for the layout is added in this one place.
const store::Structure kCopy = {
    {"NUM_EWID", 'N', 6},   {"DATA", 'D', 8},        {"GODZINA", 'C', 8},   {"KONTRAH", 'N', 6},
    {"KONTR_NAZ", 'C', 50}, {"NAZWA", 'C', 50},      {"KOD_PROD", 'C', 20}, {"ILOSC", 'N', 12, 4},
    {"JEDN_MIARY", 'C', 6}, {"WARTOSC", 'N', 16, 2}, {"WALUTA", 'C', 3},    {"TERMIN", 'D', 8},
    {"CENAS", 'N', 16, 2},  {"WALUTA_S", 'C', 3},    {"UWAGI_1", 'C', 80},  {"UWAGI_2", 'C', 80},
    {"STATUS", 'C', 1},     {"MAGAZYN", 'C', 4},     {"LOKAL", 'C', 20},    {"RODZAJ", 'C', 1},
    {"INDEKS", 'N', 8},     {"DATA_ZWR", 'D', 8},    {"GODZ_ZWR", 'C', 8}};

void set(Context& cx, const std::string& n, const std::string& v) {
  trade::set_var(cx, n, Value(v));
}

}  // namespace

std::optional<report::Document> deposit_document(Context& cx, const std::string& magazyn,
                                                 const std::string& lokal) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, kDpz) || s.eof(kDpz)) return std::nullopt;
  shell::lib::set_letterhead_images(cx);
  for (int i = 1; i <= 5; ++i) {
    const std::string line = text::pad_right(txt(s, kDpz, "opis_" + std::to_string(i)), 60);
    const std::string n = std::to_string(i);
    set(cx, "o" + n, text::left(line, 50));
    set(cx, "f" + n, text::substr(line, 50, 1));
    set(cx, "b" + n, text::substr(line, 51, 3));
  }
  set(cx, "de_mag", "Magazyn: " + text::alltrim(magazyn));
  set(cx, "de_lok", "Lokalizacja: " + text::alltrim(lokal));
  // The four name lines are joined in pairs with a carriage return between them. If the customer
  // isn't found they stay empty and de_ktr holds just that return.
  std::string lines[4];
  {
    trade::AreaGuard guard(cx);
    if (trade::is_open(s, "ODB") &&
        trade::seek_in(s, "ODB", 1, Value(text::str(num(s, kDpz, "kontrah"), 6))))
      for (int i = 0; i < 4; ++i)
        lines[i] = text::alltrim(txt(s, "ODB", "nazwa_" + std::to_string(i + 1)));
  }
  set(cx, "de_ktr",
      text::alltrim(lines[0] + " " + lines[1]) + "\r" + text::alltrim(lines[2] + " " + lines[3]));
  trade::Fields row;
  for (const store::FieldDef& f : kCopy) row.push_back({f.name, trade::val(s, kDpz, f.name)});
  if (!work_cursor(s, kPrintCopy, kCopy, kPrintCopyArea) || !s.append_blank(kPrintCopy) ||
      !s.replace(kPrintCopy, row))
    return std::nullopt;
  const std::string layout = trade::var_text(cx, "mb_logo_fak") == "T" ? "dr_dpzl" : "dr_dpz";
  return service_document(cx, layout, kPrintCopy);
}

}  // namespace qel::service
