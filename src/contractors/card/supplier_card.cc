/*
 * Loads and saves one supplier's DST record together with its notes text, with kColumns driving
 * both directions. load_supplier copies those columns into a map; save_supplier writes back the
 * ones the map holds, after fitting them to what the table keeps. The record is written first,
 * under a record lock, and the notes file last, so a false result can also come after the record
 * was already stored.
 */
#include "contractors/card/supplier_card.h"

#include <filesystem>
#include <fstream>

#include "contractors/pickers/panel.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kDst = "DST";

// The width each column keeps, where it keeps less than it accepts.
constexpr std::pair<const char*, size_t> kKept[] = {
    {"nazwa", 25}, {"bank_1", 40}, {"tel_1", 6}, {"fax_1", 6}, {"nasz_kod", 10}};

constexpr const char* kColumns[] = {"nazwa_1", "nazwa_2", "nazwa_3",  "nazwa_4", "nip",   "nazwa",
                                    "bank_1",  "bank_2",  "tel_1",    "tel_2",   "fax_1", "fax_2",
                                    "e_mail",  "waluta",  "nasz_kod", "kraj",    "vip",   "status"};

// Searches order 1 by the code as text six wide. On a hit the DST area stands on the supplier's
// record, which the reads and the lock of the callers rely on.
bool seek_supplier(store::Session& s, double code) {
  store::WorkArea* wa = shell::lib::open_area(s, kDst);
  return wa && shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1);
}

}  // namespace

std::span<const char* const> supplier_columns_saved() {
  return kColumns;
}

SupplierValues load_supplier(Context& cx, double code) {
  store::Session& s = *cx.session;
  SupplierValues v;
  {
    shell::lib::RecordGuard back(s, kDst);
    v.found = seek_supplier(s, code);
    if (v.found)
      for (const char* c : kColumns) v.columns[c] = trade::val(s, kDst, c);
  }
  v.notes = trade::fun_not(cx, "D", code);
  return v;
}

// A column absent from the map counts as empty text, so a supplier that was not found still gets a
// caption, with empty brackets.
std::string supplier_caption(const SupplierValues& v) {
  auto t = [&](const char* c) {
    auto it = v.columns.find(c);
    return it == v.columns.end() ? std::string() : text::alltrim(it->second.text());
  };
  return "Dane szczegółowe: " + t("nazwa_1") + " " + t("nazwa_2") + "    [" + t("nazwa") + "]";
}

// The comparison is exact apart from surrounding blanks: " Z " gives "Z", but "z" gives "K".
std::string supplier_status(const std::string& stored) {
  const std::string t = text::alltrim(stored);
  return t == "U" || t == "Z" ? t : "K";
}

bool save_supplier(Context& cx, double code, SupplierValues v) {
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  if (!seek_supplier(s, code)) return true;
  trade::Fields f;
  for (const char* c : kColumns) {
    auto it = v.columns.find(c);
    // A partial map is allowed: columns left out of it keep their stored values.
    if (it == v.columns.end()) continue;
    Value x = it->second;
    // Cuts the text to the kept width; a nazwa of 30 characters is stored as its first 25.
    for (const auto& [col, width] : kKept)
      if (std::string(c) == col) x = Value(text::left(x.text(), width));
    if (std::string(c) == "kraj") x = Value(text::alltrim(x.text()));
    if (std::string(c) == "status") x = Value(supplier_status(x.text()));
    f.emplace_back(c, x);
    // nip_0 is derived from nip and goes into the same replace, so the two columns change
    // together.
    if (std::string(c) == "nip") f.emplace_back("nip_0", Value(shell::lib::cnv_nip(x.text())));
  }
  f.emplace_back("time_upd", Value(cx.clock().now()));
  f.emplace_back("user_upd", Value(trade::var_text(cx, "has_user")));
  {
    trade::RecordLock lock(s, kDst);
    if (!lock.held() || !s.replace(kDst, f)) return false;
  }
  s.flush();
  if (text::alltrim(v.notes).empty()) return true;
  const std::filesystem::path file = data::data_file(cx, trade::note_file("D", code));
  // The error code is not looked at: if the folder cannot be made, the file does not open and the
  // stream's state at the end gives false.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text::from_utf8(v.notes, text::CodePage::Win1250);
  return static_cast<bool>(out);
}

std::string supplier_contacts(Context& cx, double code) {
  return contact_lines(cx, "D", code, true, "\r");
}

}  // namespace qel::contractors
