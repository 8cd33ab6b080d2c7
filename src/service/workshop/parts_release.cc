/*
 * Carries a parts-release form from the order window to the order record and on to a printed or
 * PDF page. read_dtr fills the form, save_dtr checks and stores it, and dtr_document fills the
 * print variables and renders the layout, taking the vehicle from MAIN rather than from the form.
 * The seek helpers leave their area on the record found, and the field reads after them depend on
 * that position.
 */
#include "service/workshop/parts_release.h"

#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "service/issue/issue_print.h"
#include "service/workshop/order_window_link.h"
#include "service/workshop/print_options.h"
#include "service/workshop/side_settings.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using store::num;
using store::txt;

constexpr int kVinLength = 17;

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(txt(s, alias, f));
}

// Code 0 means no customer and fails without a search, as does a table that is not open.
bool seek_customer(store::Session& s, double kod) {
  return kod != 0 && trade::is_open(s, "ODB") &&
         trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)));
}

bool seek_vehicle(store::Session& s, double pozycja) {
  return pozycja != 0 && trade::is_open(s, "MAIN") &&
         trade::seek_in(s, "MAIN", 7, Value(text::str(pozycja, 6)));
}

// The key joins two numbers of six places each, the vehicle position first, so both must match.
bool seek_order(store::Session& s, double pozycja, double zlecenie) {
  return trade::is_open(s, "ZLC") &&
         trade::seek_in(s, "ZLC", 1, Value(text::str(pozycja, 6) + text::str(zlecenie, 6)));
}

std::string n(int i, const char* prefix) {
  return prefix + std::to_string(i + 1);
}

}  // namespace

std::string customer_description(Context& cx, double kod) {
  store::Session& s = *cx.session;
  if (!seek_customer(s, kod)) return "niezdefiniowany";
  return t(s, "ODB", "nazwa_1") + " " + t(s, "ODB", "nazwa_2") + "\n" + t(s, "ODB", "nazwa_3") +
         " " + t(s, "ODB", "nazwa_4") + "\nNIP: " + t(s, "ODB", "nip");
}

// Later tests win over earlier ones: vip 1 alone gives "VIP", with test_2 "1" it becomes "uwaga!",
// and with "2" it becomes "blokada". The comparison is by text, so a blank or "0" changes nothing.
std::string customer_mark(Context& cx, double kod) {
  store::Session& s = *cx.session;
  if (!seek_customer(s, kod)) return "";
  const double vip = num(s, "ODB", "vip");
  std::string mark = vip == 1 ? "VIP" : vip == -1 ? "!" : "";
  const std::string test = txt(s, "ODB", "test_2");
  if (test == "1") mark = "uwaga!";
  if (!test.empty() && test > "1") mark = "blokada";
  return mark;
}

DtrForm read_dtr(Context& cx) {
  read_print_options(cx);
  // Runs after the options are read, so a default fills only a variable that is still missing.
  for (auto [name, init] :
       {std::pair{"zdrk_dtr", "DTR"}, {"zdrk_dealer", "12345"}, {"zdrk_dtr_typ", "MB"}})
    declare_if_missing(cx, name, Value(init));
  DtrForm f;
  f.formularz = trade::var_text(cx, "zdrk_dtr");
  f.dealer = trade::var_text(cx, "zdrk_dealer");
  f.dtr_typ = trade::var_text(cx, "zdrk_dtr_typ");
  f.pozycja = order_window_number(cx, "pole_pozycja");
  f.zlecenie = order_window_number(cx, "pole_old_zlec");
  f.owner = order_window_number(cx, "pole_ktr");
  f.dtr_kto = order_window_number(cx, "dtr_kto");
  store::Session& s = *cx.session;
  // With no vehicle found vin and nr_rej stay empty, and save_dtr will then stop at the VIN check.
  if (seek_vehicle(s, f.pozycja)) {
    f.vin = t(s, "MAIN", "nr_nadwoz");
    f.nr_rej = t(s, "MAIN", "nr_rej_pl");
  }
  f.dtr_nr = order_window_text(cx, "dtr_nr");
  f.dtr_dow = order_window_text(cx, "dtr_dow");
  f.dtr_dok = order_window_text(cx, "dtr_dok");
  f.dtr_cel = order_window_text(cx, "dtr_cel");
  for (int i = 0; i < 4; ++i) {
    f.dtr_n[i] = order_window_text(cx, n(i, "dtr_n"));
    f.dtr_k[i] = order_window_text(cx, n(i, "dtr_k"));
    f.dtr_i[i] = order_window_number(cx, n(i, "dtr_i"));
  }
  f.dtr_opis = order_window_text(cx, "dtr_opis");
  return f;
}

bool save_dtr_settings(Context& cx, const DtrForm& f) {
  const std::pair<const char*, std::string> values[] = {{"zdrk_dtr", text::alltrim(f.formularz)},
                                                        {"zdrk_dealer", text::alltrim(f.dealer)},
                                                        {"zdrk_dtr_typ", text::alltrim(f.dtr_typ)}};
  bool changed = false;
  // One differing value is enough; with none, the file is neither read nor written.
  for (const auto& [name, v] : values) changed = changed || trade::var_text(cx, name) != v;
  if (!changed) return false;
  // Reading has to come before setting, or the file's old values would replace the new ones. It
  // also refreshes the other zdrk_* variables that the mask writes back.
  read_side_group(cx, "ZDRK.MEM");
  for (const auto& [name, v] : values) trade::set_var(cx, name, Value(v));
  return write_side_group(cx, "ZDRK.MEM", "zdrk_*");
}

DtrSave save_dtr(Context& cx, DtrForm& f) {
  // The settings are kept even when the VIN check below ends the save.
  save_dtr_settings(cx, f);
  if (text::length(text::alltrim(f.vin)) != kVinLength) {
    if (cx.dialogs)
      cx.dialogs->tell("Uzupełnij numer VIN do pełnej długości...", "Nic z tego...", 4);
    // Remembered in the caller's form, so that the next save with a full VIN also carries it to
    // the vehicle record.
    f.vin_editable = true;
    return DtrSave::VinIncomplete;
  }
  store::Fields values = {{"dtr_kto", Value(f.dtr_kto, 0)}, {"dtr_nr", Value(f.dtr_nr)},
                          {"dtr_dow", Value(f.dtr_dow)},    {"dtr_dok", Value(f.dtr_dok)},
                          {"dtr_cel", Value(f.dtr_cel)},    {"dtr_opis", Value(f.dtr_opis)}};
  for (int i = 0; i < 4; ++i) {
    values.emplace_back(n(i, "dtr_n"), Value(f.dtr_n[i]));
    values.emplace_back(n(i, "dtr_k"), Value(f.dtr_k[i]));
    values.emplace_back(n(i, "dtr_i"), Value(f.dtr_i[i], 0));
  }
  // The window gets the values before the order is looked up, so it holds them even when NoOrder
  // is returned.
  for (const auto& [name, v] : values) set_order_window_value(cx, name, v);
  store::Session& s = *cx.session;
  trade::AreaGuard back(s);
  if (!seek_order(s, f.pozycja, f.zlecenie)) return DtrSave::NoOrder;
  // Added after the loop above, so the flag and the VIN go to the record and not to the window.
  values.emplace_back("dtr", Value("T"));
  values.emplace_back("nr_nadwoz", Value(text::alltrim(f.vin)));
  {
    // The inner block ends this lock before the vehicle record is locked.
    store::RecordLock lock(s, "ZLC");
    if (!lock.held() || !s.replace("ZLC", values)) return DtrSave::NoOrder;
  }
  // A VIN that was complete from the start leaves MAIN untouched.
  if (f.vin_editable && seek_vehicle(s, f.pozycja)) {
    store::RecordLock lock(s, "MAIN");
    if (lock.held()) s.replace("MAIN", {{"nr_nadwoz", Value(text::alltrim(f.vin))}});
  }
  return DtrSave::Saved;
}

std::optional<report::Document> dtr_document(Context& cx, const DtrForm& f) {
  store::Session& s = *cx.session;
  auto set = [&](const char* name, const std::string& v) { trade::set_var(cx, name, Value(v)); };
  // Each customer's lines are copied before the next seek moves ODB. A code not found sets empty
  // texts, so nothing from an earlier printout remains in the variables.
  for (auto [code, prefix] : {std::pair{f.dtr_kto, "kto_"}, {f.owner, "wlc_"}}) {
    const bool found = seek_customer(s, code);
    auto line = [&](const char* field) { return found ? t(s, "ODB", field) : std::string(); };
    set((std::string(prefix) + "1").c_str(),
        found ? line("nazwa_1") + " " + line("nazwa_2") : std::string());
    set((std::string(prefix) + "2").c_str(), line("nazwa_3"));
    set((std::string(prefix) + "3").c_str(), line("nazwa_4"));
  }
  const bool car = seek_vehicle(s, f.pozycja);
  set("nr_rej", car ? t(s, "MAIN", "nr_rej_pl") : "");
  set("nr_vin", car ? t(s, "MAIN", "nr_nadwoz") : "");
  set("pj_ops", car ? text::alltrim(t(s, "MAIN", "marka") + " " + t(s, "MAIN", "model") + " " +
                                    t(s, "MAIN", "wersja"))
                    : "");
  trade::set_var(cx, "pj_pz", Value(f.pozycja, 0));
  // The date below and the record number for the report are both taken from the record this finds.
  if (!seek_order(s, f.pozycja, f.zlecenie)) return std::nullopt;
  trade::set_var(cx, "dtr_dat", store::val(s, "ZLC", "data"));
  auto layout = report::read_layout(service_layouts(cx) / "dtr_drk2.xml", cx.errors());
  if (!layout) return std::nullopt;
  // The one order record: the layout runs over ZLC held to it.
  const uint32_t rec = s.recno("ZLC");
  trade::AreaGuard back(s);
  s.select("ZLC");
  // For record 57 the condition reads "RECNO() = 57".
  report::AliasReportData rows(cx, "RECNO() = " + std::to_string(rec), "ZLC");
  s.go(rec, "ZLC");
  auto doc = report::render(*layout, rows);
  // Rendering walks the area, so ZLC is put back on the order afterwards.
  s.go(rec, "ZLC");
  return doc;
}

bool print_dtr(Context& cx, const DtrForm& f) {
  return trade::print_on_chosen(cx, [&] { return dtr_document(cx, f); });
}

// No file is written when the order or the layout is missing; the result is then false.
bool dtr_pdf(Context& cx, const DtrForm& f, const std::filesystem::path& file) {
  auto doc = dtr_document(cx, f);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

}  // namespace qel::service
