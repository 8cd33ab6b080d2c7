/*
 * Swaps one VAT rate for another in the CN records and keeps the switches that pick the rates for
 * the VAT block. The rate change asks first, then scans CN once per requested group, goods before
 * services. The switches live in vtst_v variables: opening turns them into ticks, saving turns
 * ticks back into variables and writes the group. Ticks are matched to rates by position in
 * kVatRates.
 */
#include "prices/vat_rates.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

constexpr size_t kNumeric = 13;  // 24 .. 2; "0", "zw", "np" are always shown
constexpr int kBlockRows = 11;

void pass(Context& cx, double from, double to, bool services,
          const std::function<void(int)>& progress) {
  store::Session& s = *cx.session;
  store::WorkArea* cn = s.area(s.area_of("CN"));
  if (!cn) return;
  store::AreaGuard back(s);
  const uint32_t n = s.reccount("CN");
  uint32_t done = 0;
  s.scan(*cn, [&] {
    ++done;
    // A leading "U" in uzup marks a service, so a record can match one of the two passes but not
    // both.
    const bool service = text::left(trade::txt(s, "CN", "uzup"), 1) == "U";
    if (service == services && trade::num(s, "CN", "vat") == from)
      s.replace("CN", {{"vat", Value(to, 0)}});
    // Whole-number division: record 1 of 300 reports 0, record 150 reports 50. With goods and
    // services both requested the count starts again for the second pass.
    if (progress && n) progress(static_cast<int>(done * 100 / n));
    return true;
  });
}

}  // namespace

bool vat_zmien(Context& cx, double from, double to, bool goods, bool services,
               const std::function<void(int)>& progress) {
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Czy jesteś przekonany o słuszności tego kroku?",
                                             "Na pewno? Zmieniły się przepisy?"))
    return false;
  if (goods) pass(cx, from, to, false, progress);
  if (services) pass(cx, from, to, true, progress);
  cx.dialogs->tell("Stawki zostały zmienione...", "Gotowe...", 4);
  return true;
}

std::array<bool, 16> vat_stw_open(Context& cx) {
  const double a = trade::var_num(cx, "glob_vat_a"), b = trade::var_num(cx, "glob_vat_b");
  std::array<bool, 16> ticks{};
  for (size_t i = 0; i < kNumeric; ++i) {
    const std::string name = std::string("vtst_v") + kVatRates[i];
    const double r = text::val(kVatRates[i]);
    // The switch is forced on before it is read back, so with glob_vat_a at 23, vtst_v23 becomes
    // "1" and ticks[1] comes out true.
    if (r == a || r == b) trade::set_var(cx, name, Value("1"));
    ticks[i] = text::alltrim(trade::var_text(cx, name)) == "1";
  }
  for (size_t i = kNumeric; i < ticks.size(); ++i) ticks[i] = true;
  return ticks;
}

bool vat_stw_save(Context& cx, const std::array<bool, 16>& ticked) {
  std::array<bool, 16> t = ticked;
  // The last three count as ticked whatever the caller passed, so eleven means 8 of the 13 numeric
  // rates plus these 3. A wrong count returns before a switch is changed.
  for (size_t i = kNumeric; i < t.size(); ++i) t[i] = true;
  int count = 0;
  for (bool b : t) count += b;
  if (count != kBlockRows) {
    if (cx.dialogs)
      cx.dialogs->tell("Musisz zaznaczyć dokładnie 11 stawek...",
                       "Zaznaczyłeś " + std::to_string(count) + " stawek... Nic z tego...", 4);
    return false;
  }
  for (size_t i = 0; i < kNumeric; ++i)
    trade::set_var(cx, std::string("vtst_v") + kVatRates[i], Value(t[i] ? "1" : "0"));
  return shell::settings::write_group(cx, shell::settings::groups::kVtst);
}

}  // namespace qel::prices
