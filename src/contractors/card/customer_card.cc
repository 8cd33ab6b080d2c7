/*
 * Reads and writes a customer's ODB record for the card, and books loyalty points in ODB and PKT.
 * load_card fills a CardValues map from the table; save_card takes such a map back and writes it
 * with the time and user of the change. Both go through seek_customer, which leaves ODB on the
 * customer's record, and the field reads and writes after it rely on that position. Rights come
 * from the letters in has_status and from position 46 of std_param.
 */
#include "contractors/card/customer_card.h"

#include <filesystem>
#include <fstream>

#include "data/files.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "shell/settings/std_param.h"
#include "trade/documents/stock_lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
// One list serves both ways: a column added here is read by load_card and written by save_card.
// The columns that need D are also named in card_editable and save_card, and those two lists must
// agree.
const char* const kCardColumns[] = {
    "nazwa_1",   "nazwa_2",  "nazwa_3",  "nazwa_4",   "nip",      "nazwa",    "rabat",
    "rabat_2",   "kod_ceny", "forma",    "termin",    "nrz_use",  "nrz_prc",  "no_r_qel",
    "no_r_vud",  "tel_1",    "tel_2",    "fax_1",     "fax_2",    "e_mail",   "regon",
    "krs",       "krs_data", "krs_jest", "nip_data",  "nip_jest", "kraj",     "kod_lit",
    "dost_spos", "kod_bis",  "akw_1",    "akw_2",     "akw_3",    "akw_4",    "status_vat",
    "kontakt",   "platnik",  "strefa",   "przydzial", "bank",     "nasz_kod", "status",
    "zgoda",     "zgoda_2",  "zgoda_3",  "vip",       "info"};
}  // namespace

std::span<const char* const> card_columns() {
  return kCardColumns;
}

namespace {

constexpr const char* kOdb = "ODB";

bool is_one_of(const std::string& c, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (c == n) return true;
  return false;
}

bool has(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// An empty parameter counts as "1": a user without A may then edit nazwa_2, nazwa_3, nazwa_4 and
// nip, but not nazwa_1.
std::string param46(Context& cx) {
  const std::string p = shell::settings::param_at(trade::var_text(cx, "std_param"), 46);
  return p.empty() ? "1" : p;
}

bool seek_customer(store::Session& s, double code) {
  store::WorkArea* wa = shell::lib::open_area(s, kOdb);
  return wa && shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1);
}

}  // namespace

CardValues load_card(Context& cx, double code) {
  store::Session& s = *cx.session;
  CardValues v;
  v.found = seek_customer(s, code);
  if (v.found) {
    const store::Table& t = *s.area(kOdb)->table;
    for (const char* c : kCardColumns)
      if (t.field_index(c) >= 0) v.columns[c] = trade::val(s, kOdb, c);
    // These are not in kCardColumns, so save_card does not write them, even when they come back in
    // the map.
    for (const char* c : {"kod", "suma_punkt", "prior_1", "prior_2", "prior_3", "test_2"})
      v.columns[c] = trade::val(s, kOdb, c);
  }
  v.notes = trade::fun_not(cx, "O", code);
  return v;
}

std::string card_caption(const CardValues& v) {
  auto t = [&](const char* c) {
    auto it = v.columns.find(c);
    return it == v.columns.end() ? std::string() : text::alltrim(it->second.text());
  };
  return "Dane szczegółowe: " + t("nazwa_1") + " " + t("nazwa_2") + "    [" + t("nazwa") + "]";
}

bool card_editable(Context& cx, const std::string& c) {
  const bool admin = has(cx, 'A');
  const std::string p = param46(cx);
  if (c == "nazwa_1") return admin || p == "3";
  if (c == "nazwa_2" || c == "nip") return admin || p == "0" || p == "1" || p == "3";
  if (c == "nazwa_3" || c == "nazwa_4")
    return admin || p == "0" || p == "1" || p == "3" || p == "4";
  if (is_one_of(c, {"rabat", "rabat_2", "kod_ceny", "forma", "termin", "nrz_use", "nrz_prc",
                    "no_r_qel", "no_r_vud"}))
    return has(cx, 'D');
  return c != "kod";
}

bool save_card(Context& cx, double code, CardValues v) {
  store::Session& s = *cx.session;
  if (!seek_customer(s, code)) return true;  // nothing to write: back to view
  store::AreaGuard keep(s);
  const store::Table& t = *s.area(kOdb)->table;
  const bool d = has(cx, 'D');
  // A column missing from the map falls back to the stored value, so a partial map does not blank
  // fields. The map is read at the time of the call, so the limits set below reach the write.
  auto value = [&](const char* c) {
    return v.columns.count(c) ? v.columns[c] : trade::val(s, kOdb, c);
  };
  // Discounts above the user's limit are lowered to it without a message: with has_rabat_t at 10,
  // an entered 15 is stored as 10.
  if (d) {
    const double limit_t = trade::var_num(cx, "has_rabat_t", 99.9);
    const double limit_u = trade::var_num(cx, "has_rabat_u", 99.9);
    if (value("rabat").number() > limit_t) v.columns["rabat"] = Value(limit_t, 2);
    if (value("rabat_2").number() > limit_u) v.columns["rabat_2"] = Value(limit_u, 2);
  }
  trade::Fields f;
  for (const char* c : kCardColumns) {
    if (t.field_index(c) < 0) continue;
    // Without D these columns stay out of the write, so the stored values remain whatever the map
    // holds.
    if (!d && is_one_of(c, {"rabat", "rabat_2", "kod_ceny", "forma", "termin", "nrz_use", "nrz_prc",
                            "no_r_qel", "no_r_vud"}))
      continue;
    Value x = value(c);
    if (is_one_of(c, {"kraj", "kod_lit"})) x = Value(text::alltrim(x.text()));
    f.emplace_back(c, x);
    // nip_0 is derived from nip and goes in the same write, which keeps the two in step.
    if (std::string(c) == "nip") f.emplace_back("nip_0", Value(shell::lib::cnv_nip(x.text())));
  }
  f.emplace_back("time_upd", Value(cx.clock().now()));
  f.emplace_back("user_upd", Value(trade::var_text(cx, "has_user")));
  trade::RecordLock lock(s, kOdb);
  if (!lock.held()) return false;
  if (!s.replace(kOdb, f)) return false;
  s.flush();
  if (!text::alltrim(v.notes).empty()) write_notes(cx, code, v.notes);
  return true;
}

std::string notes_path(double code) {
  return trade::note_file("O", code);
}

bool write_notes(Context& cx, double code, const std::string& notes) {
  const std::filesystem::path file = data::data_file(cx, notes_path(code));
  std::error_code ec;
  // The folder may not exist yet. Its error code is not examined, because opening the file then
  // fails and the message below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text::from_utf8(notes, text::CodePage::Win1250);
  if (out) return true;
  if (cx.dialogs)
    cx.dialogs->tell("Nie mogę zapisać notatek klienta w pliku " + notes_path(code) + "...",
                     "Nic z tego...", 4);
  return false;
}

std::string status_label(Context& cx, double code, double vip, const std::string& test_2) {
  std::string label = vip == 1 ? "VIP" : vip == -1 ? "!" : "";
  // The comparison is by text: "2" gives "blokada", while "0" or an empty text keeps the label set
  // from vip.
  if (test_2 == "1")
    label = "uwaga!";
  else if (!test_2.empty() && test_2 > "1")
    label = "blokada";
  // vips_list is searched for the code as six digits: 123 is looked for as "000123".
  const std::string code6 = text::pad_left(text::alltrim(text::str(code, 6)), 6, '0');
  if (trade::var_text(cx, "vips_list").find(code6) != std::string::npos) label = "bez marży";
  return label;
}

// The amount must stay below the balance, not reach it: with 50 points, 49 passes and 50 does not.
// A negative amount, which adds points, passes too.
bool points_enabled(double amount, double balance) {
  return amount != 0 && amount < balance;
}

double take_points(Context& cx, double code, double amount, const std::string& basis,
                   double balance) {
  if (!points_enabled(amount, balance) || !cx.dialogs) return balance;
  const bool asked =
      amount < 0 ? cx.dialogs->ask_yes_no(
                       "Czy rzeczywiście chcesz 'zdjąć'  ujemną ilość punktów czyli je dodać?!",
                       "To co robisz jest bez sensu...")
                 : cx.dialogs->ask_yes_no("Czy rzeczywiście mam zdjąć " +
                                              text::alltrim(text::str(amount, 10)) + " punktów?",
                                          "Na pewno?");
  if (!asked) return balance;
  if (text::alltrim(basis).empty()) {
    cx.dialogs->tell("Musisz podać podstawę operacji...", "Nic z tego...");
    return balance;
  }
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  if (!seek_customer(s, code)) return balance;
  double now_balance = balance;
  {
    trade::RecordLock lock(s, kOdb);
    if (!lock.held()) return balance;
    // The balance is read again under the lock, so a booking made since the card was shown is
    // kept: shown 100, stored now 120, amount 30 gives 90.
    now_balance = trade::num(s, kOdb, "suma_punkt") - amount;
    if (!s.replace(kOdb, {{"suma_punkt", Value(now_balance, 0)}})) return balance;
  }
  // The movement keeps the sign of the amount: points taken are stored as positive, points added
  // as negative. The basis is cut to 40 characters.
  if (s.area_of("PKT")) {
    s.select("PKT");
    data::app_bl(cx);
    if (!s.eof("PKT"))
      s.replace("PKT", {{"kod", Value(code, 0)},
                        {"time_rej", Value(cx.clock().now())},
                        {"user_rej", Value(trade::var_text(cx, "has_user"))},
                        {"prac_rej", Value(trade::var_num(cx, "has_prac"), 0)},
                        {"punkty", Value(amount, 0)},
                        {"opis", Value(text::left(basis, 40))}});
    s.unlock("PKT");
  }
  return now_balance;
}

std::string points_history(Context& cx, double code) {
  std::string out = "Historia rozliczenia punktów\r\r";
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, "PKT");
  if (!wa) return out;
  shell::lib::RecordGuard back(s, "PKT");
  shell::lib::OrderGuard order(s, *wa, 1);
  if (!order.ok() || !s.seek(*wa, Value(text::str(code, 6)))) return out;
  // The walk starts at the sought record and stops at the first other code, so it relies on order
  // 1 keeping a customer's movements together. Without PKT or a match the heading alone is
  // returned.
  for (; !s.eof("PKT") && trade::num(s, "PKT", "kod") == code; s.skip(1, "PKT")) {
    const DateTime t = trade::val(s, "PKT", "time_rej").datetime();
    out += text::ttoc(t) + " " + text::pad_right(trade::txt(s, "PKT", "user_rej"), 4) + " " +
           text::alltrim(text::str(trade::num(s, "PKT", "punkty"), 10)) + " > " +
           text::alltrim(trade::txt(s, "PKT", "opis")) + "\r";
  }
  return out;
}

}  // namespace qel::contractors
