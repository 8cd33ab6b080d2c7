#include "deliveries/delivery_confirmation.h"

#include <optional>
#include <string>
#include <vector>

#include "deliveries/identity.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/cursor_sets.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

using store::KeepPlace;
using trade::num;
using trade::r2;
using trade::txt;

DeliveryConfirmation::DeliveryConfirmation(Context& cx, double ne, Date dt, DateTime tm)
    : cx_(cx), ne_(ne), dt_(dt), tm_(tm) {
  load();
  totals();
}

DeliveryConfirmation::~DeliveryConfirmation() {
  shell::lib::close_set(cx_, "T_OB");
}

void DeliveryConfirmation::load() {
  store::Session& s = *cx_.session;
  if (!shell::lib::make_set(cx_, "T_OB",
                            {{"indeks", 'N', 8, 0},
                             {"kod_prod", 'C', 20, 0},
                             {"nazwa", 'C', 50, 0},
                             {"ilosc", 'N', 12, 3},
                             {"cenaz", 'N', 12, 2},
                             {"cenar", 'N', 12, 2},
                             {"kontr_kat", 'C', 7, 0},
                             {"ilosc_zw", 'N', 12, 3},
                             {"rekord", 'N', 8, 0}}))
    return;
  each_goods_line(s, ne_, dt_, tm_,
                  [&](double ind, const std::string& nazwa, const std::string& kod) {
                    s.append_blank("T_OB");
                    s.replace("T_OB", {{"indeks", Value(ind, 0)},
                                       {"kod_prod", Value(kod)},
                                       {"nazwa", Value(nazwa)},
                                       {"ilosc", Value(num(s, "OBR", "ilosc"), 3)},
                                       {"cenaz", Value(r2(num(s, "OBR", "cenaz")), 2)},
                                       {"cenar", Value(r2(num(s, "OBR", "cenar")), 2)},
                                       {"kontr_kat", Value(txt(s, "OBR", "kontr_kat"))},
                                       {"ilosc_zw", Value(0.0, 3)},
                                       {"rekord", Value(static_cast<double>(s.recno("OBR")), 0)}});
                  });
  s.go_top("T_OB");
}

int DeliveryConfirmation::rows() const {
  store::Session& s = *cx_.session;
  return trade::is_open(s, "T_OB") ? static_cast<int>(s.reccount("T_OB")) : 0;
}

void DeliveryConfirmation::set_confirmed(int row, double qty) {
  store::Session& s = *cx_.session;
  if (row < 1 || row > rows()) return;
  KeepPlace keep(s, "T_OB");
  s.go(static_cast<uint32_t>(row), "T_OB");
  s.replace("T_OB", {{"ilosc_zw", Value(trade::r3(qty), 3)}});
}

double DeliveryConfirmation::confirmed(int row) const {
  store::Session& s = *cx_.session;
  if (row < 1 || row > rows()) return 0;
  KeepPlace keep(s, "T_OB");
  s.go(static_cast<uint32_t>(row), "T_OB");
  return num(s, "T_OB", "ilosc_zw");
}

void DeliveryConfirmation::zgodna() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "T_OB")) return;
  KeepPlace keep(s, "T_OB");
  s.scan(*s.area("T_OB"), [&] {
    s.replace("T_OB", {{"ilosc_zw", Value(num(s, "T_OB", "ilosc"), 3)}});
    return true;
  });
  totals();
}

void DeliveryConfirmation::totals() {
  store::Session& s = *cx_.session;
  braki_ = nadwyzki_ = 0;
  if (!trade::is_open(s, "T_OB")) return;
  KeepPlace keep(s, "T_OB");
  s.scan(*s.area("T_OB"), [&] {
    const double il = num(s, "T_OB", "ilosc"), zw = num(s, "T_OB", "ilosc_zw"),
                 cena = num(s, "T_OB", "cenaz");
    if (zw < il) braki_ += (il - zw) * cena;
    if (zw > il) nadwyzki_ += (zw - il) * cena;
    return true;
  });
  braki_ = r2(braki_);
  nadwyzki_ = r2(nadwyzki_);
}

ConfirmResult DeliveryConfirmation::zatwierdz() {
  store::Session& s = *cx_.session;
  const std::string st = trade::var_text(cx_, "has_status");
  if (st.find('Z') == std::string::npos && st.find('D') == std::string::npos) {
    cx_.dialogs->tell("Wymagany poziom uprawnień 'Z' lub 'D'...", "Brak dostępu...", 4);
    return ConfirmResult::no_right;
  }
  // The question shows what was typed last, moved from or not.
  totals();
  auto amount = [](double v) { return text::alltrim(text::str(v, 12, 2)); };
  if (!cx_.dialogs->ask_yes_no("Braki na kwotę: " + amount(braki_) + " zł\nNadwyżki na kwotę: " +
                                   amount(nadwyzki_) + " zł\n\nRejestrować dokument?",
                               "Gotowe?"))
    return ConfirmResult::not_confirmed;
  const DateTime stamp = cx_.clock().now();
  KeepPlace keep_rej(s, "REJ");
  const bool entry = seek_entry(s, ne_, dt_, tm_);
  std::optional<trade::RecordLock> lock;
  if (entry) {
    lock.emplace(s, "REJ");
    if (!lock->held()) return ConfirmResult::failed;
    s.refresh_record("REJ");
    if (!trade::val(s, "REJ", "data_pot").datetime().empty()) {
      cx_.dialogs->tell("Dostawa została już potwierdzona...", "Nic z tego...", 4);
      return ConfirmResult::confirmed_before;
    }
  }
  std::vector<std::pair<uint32_t, double>> lines;
  {
    KeepPlace keep(s, "T_OB");
    s.scan(*s.area("T_OB"), [&] {
      lines.emplace_back(static_cast<uint32_t>(num(s, "T_OB", "rekord")),
                         num(s, "T_OB", "ilosc_zw"));
      return true;
    });
  }
  bool ok = true;
  {
    KeepPlace keep(s, "OBR");
    for (const auto& [rec, qty] : lines) {
      s.go(rec, "OBR");
      trade::RecordLock line_lock(s, "OBR");
      ok = line_lock.held() && s.replace("OBR", {{"ilosc_zw", Value(qty, 3)}}) && ok;
    }
  }
  if (entry) ok = s.replace("REJ", {{"data_pot", Value(stamp)}}) && ok;
  if (trade::is_open(s, "R_T") && !s.eof("R_T")) s.replace("R_T", {{"data_pot", Value(stamp)}});
  return ok ? ConfirmResult::confirmed : ConfirmResult::failed;
}

}  // namespace qel::deliveries
