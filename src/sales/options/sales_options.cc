/*
 * Reads and writes the sales settings: the counters and series in the NPR table and the options
 * kept as std_ variables. Counters go through open_numbers and zapisz_numery, which share a
 * Numbers value: it remembers the row and the counters as opened, so the save can tell its own
 * changes from those of another workstation. Accounts and parameters are read from the variables
 * and set inside the callback given to save_std. The fp_ variables hold the print options of the
 * run and are set from the saved ones.
 */
#include "sales/options/sales_options.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/options/std_mem.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;
using trade::var_num;
using trade::var_text;

namespace {

// The goods issue counter stands last in counter_kinds and is handled apart, as it stays on the
// warehouse's own row even when the others share row 0.
constexpr int kWz = kCounters - 1;

int warehouse(Context& cx) {
  return static_cast<int>(var_num(cx, "mag_akt", 1));
}

// The key has 2 places, so warehouse 3 is sought as a space and a 3. On success NPR stands on the
// row, and the callers read it from there.
bool seek_row(Context& cx, int mag) {
  return trade::is_open(*cx.session, "NPR") &&
         trade::seek_in(*cx.session, "NPR", 1, Value(text::str(mag, 2)));
}

// The counters row of `mag`, added when missing (with "QEL" in every series
// when `qel_series`).
bool ensure_row(Context& cx, int mag, bool qel_series) {
  // A row already there is left as it is; qel_series matters for a new one.
  if (seek_row(cx, mag)) return true;
  trade::Fields f = {{"magazyn", Value(mag)}};
  if (qel_series)
    for (const std::string& k : counter_kinds()) f.emplace_back("num_o" + k, Value("QEL"));
  // Looked for again under the table's lock: stations set up together make one row.
  if (trade::find_or_append(*cx.session, "NPR", 1, Value(text::str(mag, 2)), f) ==
      trade::Keyed::Failed)
    return false;
  return seek_row(cx, mag);
}

std::string field(int i) {
  return "num_" + counter_kinds()[static_cast<size_t>(i)];
}
std::string series_field(int i) {
  return "num_o" + counter_kinds()[static_cast<size_t>(i)];
}
std::string upper_kind(int i) {
  return text::upper(counter_kinds()[static_cast<size_t>(i)]);
}

// Writes the changed counters [from, to) of the row under its lock; the
// kinds another workstation advanced meanwhile go to `kept`.
void write_counters(Context& cx, int mag, const Numbers& n, int from, int to, bool same_row,
                    std::vector<std::string>& kept) {
  if (!ensure_row(cx, mag, false)) return;
  store::Session& s = *cx.session;
  trade::RecordLock lock(s, "NPR");
  if (!lock.held()) return;
  trade::Fields f;
  for (int i = from; i < to; ++i) {
    const size_t k = static_cast<size_t>(i);
    // An unchanged counter is not written, so numbers given out elsewhere meanwhile stay.
    if (same_row && n.counter[k] == n.opened[k]) continue;
    const double now = num(s, "NPR", field(i));
    // Opened at 120 and changed here to 130, but 121 in the table by now: the table's value stays
    // and FV (121) is reported. For another row the opened values say nothing, so the shown
    // counters are written without this check.
    if (same_row && now != n.opened[k]) {
      kept.push_back(upper_kind(i) + " (" + trade::int_text(now) + ")");
      continue;
    }
    f.emplace_back(field(i), Value(n.counter[k], 0));
  }
  if (!f.empty()) s.replace("NPR", f);
}

}  // namespace

// The place of a kind here is its index in the counter, opened and series arrays, and its text
// ends the field names: fv gives num_fv and num_ofv. A change of order or spelling sends values to
// other fields.
const std::array<std::string, kCounters>& counter_kinds() {
  static const std::array<std::string, kCounters> kinds = {"fv",  "fvk", "fr",  "frk", "nv",
                                                           "nvk", "nr",  "nrk", "fe",  "fek",
                                                           "fu",  "fuk", "fo",  "fok", "wz"};
  return kinds;
}

// pos counts from 1 and must not be less. A short text is first filled up with 0: 01 with pos 4
// and c 1 becomes 0100, then 0101.
std::string with_param(std::string param, int pos, char c) {
  if (param.size() < static_cast<size_t>(pos)) param.resize(static_cast<size_t>(pos), '0');
  param[static_cast<size_t>(pos - 1)] = c;
  return param;
}

Numbers open_numbers(Context& cx) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  Numbers n;
  const int mag = warehouse(cx);
  // The rows go by the values the program held before STD.MEM is read again.
  n.counters_row = var_text(cx, "std_osnum") == "T" ? mag : 0;
  if (ensure_row(cx, n.counters_row, true))
    for (int i = 0; i < kWz; ++i) n.counter[static_cast<size_t>(i)] = num(s, "NPR", field(i));
  // The goods issue numbers on the warehouse's own row, so its counter is shown from there.
  if (seek_row(cx, mag)) n.counter[kWz] = num(s, "NPR", field(kWz));
  // Copied after the goods issue counter is read, so that opened matches what is shown for that
  // kind too.
  n.opened = n.counter;
  const bool own_series = var_num(cx, "std_ext_m2") == 1;
  // With own series the warehouse's row is added when missing; otherwise the series come from the
  // row of the counters.
  if (own_series ? ensure_row(cx, mag, false) : seek_row(cx, n.counters_row))
    for (int i = 0; i < kCounters; ++i)
      n.series[static_cast<size_t>(i)] = text::rtrim(txt(s, "NPR", series_field(i)));
  // This setting overrides the series just read: for warehouse 3 they become _03.
  if (var_num(cx, "std_ext_m") == 1)
    for (std::string& x : n.series) x = "_" + text::pad_left(std::to_string(mag), 2, '0');
  reread_std(cx);
  return n;
}

bool zapisz_numery(Context& cx, const Numbers& n, const NumberBoxes& b) {
  store::Session& s = *cx.session;
  trade::AreaGuard g(cx);
  const int mag = warehouse(cx);
  // The box as it stands now picks the row. If it was switched since opening, the row differs from
  // counters_row and the counters are written without comparison. std_osnum itself is set by
  // zapisz_parametry.
  const int row = b.osnum ? mag : 0;
  std::vector<std::string> kept;
  write_counters(cx, row, n, 0, kWz, row == n.counters_row, kept);
  // open_numbers reads this counter from the same row, so the comparison holds whatever the box
  // says.
  write_counters(cx, mag, n, kWz, kCounters, true, kept);
  if (b.ext_m2 && ensure_row(cx, mag, false)) {
    trade::RecordLock lock(s, "NPR");
    if (lock.held()) {
      trade::Fields f;
      for (int i = 0; i < kCounters; ++i)
        f.emplace_back(series_field(i),
                       Value(text::upper(text::left(n.series[static_cast<size_t>(i)], 3))));
      s.replace("NPR", f);
    }
  }
  // The counters are flushed before the message, which may wait for the user.
  if (trade::is_open(s, "NPR")) s.flush();
  if (!kept.empty()) {
    std::string list;
    for (const std::string& k : kept) list += (list.empty() ? "" : ", ") + k;
    cx.dialogs->tell("Liczniki zmienione w międzyczasie na innym stanowisku pozostały bez zmian: " +
                         list + "...",
                     "Uwaga...", 6);
  }
  return save_std(cx, [&] {
    trade::set_var(cx, "std_ext_m", Value(b.ext_m ? 1 : 0));
    trade::set_var(cx, "std_ext_m2", Value(b.ext_m2 ? 1 : 0));
    trade::set_var(cx, "std_fwsp", Value(b.fwsp ? "T" : "N"));
  });
}

Accounts current_accounts(Context& cx) {
  Accounts a;
  a.nip = var_text(cx, "std_nip");
  a.nip2 = var_text(cx, "std_nip2");
  a.konto = var_text(cx, "std_konto");
  a.konto2 = var_text(cx, "std_konto2");
  for (size_t i = 0; i < 9; ++i) {
    a.kb[i] = var_text(cx, "std_kb_" + std::to_string(i + 1));
    a.kbn[i] = var_text(cx, "std_kbn_" + std::to_string(i + 1));
  }
  const std::string p = var_text(cx, "std_param");
  // The 21st character holds the flag; a shorter text means it is off.
  a.konta_tak = p.size() >= 21 && p[20] == '1';
  return a;
}

bool zapisz_konta(Context& cx, const Accounts& a) {
  const bool ok = save_std(cx, [&] {
    trade::set_var(cx, "std_nip", Value(a.nip));
    trade::set_var(cx, "std_nip2", Value(a.nip2));
    trade::set_var(cx, "std_konto", Value(a.konto));
    trade::set_var(cx, "std_konto2", Value(a.konto2));
    for (size_t i = 0; i < 9; ++i) {
      trade::set_var(cx, "std_kb_" + std::to_string(i + 1), Value(a.kb[i]));
      trade::set_var(cx, "std_kbn_" + std::to_string(i + 1), Value(a.kbn[i]));
    }
    // The text is read inside the callback, so the other characters keep the values held at that
    // moment.
    trade::set_var(cx, "std_param",
                   Value(with_param(var_text(cx, "std_param"), 21, a.konta_tak ? '1' : '0')));
    trade::set_var(cx, "glob_konta", Value(a.konta_tak ? "TAK" : "NIE"));
  });
  if (ok) cx.dialogs->tell("Zapisano NIP-y i numer konta bankowego...", "Gotowe...", 2);
  return ok;
}

Params current_params(Context& cx) {
  Params p;
  p.il_fak = var_num(cx, "std_il_fak", 1);
  p.rabdr = static_cast<int>(var_num(cx, "std_rabdr", 3));
  p.uwagi = var_text(cx, "std_uwagi");
  p.oskor = var_text(cx, "std_oskor") == "T";
  p.osnum = var_text(cx, "std_osnum") == "T";
  p.ncend = var_text(cx, "std_ncend") == "T";
  p.knot = var_text(cx, "std_knot") == "T";
  p.censp = var_text(cx, "std_censp") == "O";
  p.wal = text::rtrim(var_text(cx, "std_wal_fr"));
  p.wal_on = !text::alltrim(p.wal).empty();
  const std::string par = var_text(cx, "std_param");
  p.no_kit_rows = par.size() >= 14 && par[13] == '1';
  return p;
}

bool zapisz_parametry(Context& cx, const Params& p) {
  auto tn = [](bool on) { return Value(on ? "T" : "N"); };
  const bool ok = save_std(cx, [&] {
    trade::set_var(cx, "std_il_fak", Value(p.il_fak, 0));
    trade::set_var(cx, "std_rabdr", Value(p.rabdr));
    trade::set_var(cx, "std_uwagi", Value(p.uwagi));
    trade::set_var(cx, "std_oskor", tn(p.oskor));
    trade::set_var(cx, "std_osnum", tn(p.osnum));
    trade::set_var(cx, "std_ncend", tn(p.ncend));
    trade::set_var(cx, "std_knot", tn(p.knot));
    trade::set_var(cx, "std_censp", Value(p.censp ? "O" : "N"));
    // With the box off an empty text is stored, and current_params then shows the box off again.
    // Otherwise eur with spaces around it becomes EUR.
    trade::set_var(cx, "std_wal_fr", Value(p.wal_on ? text::upper(text::alltrim(p.wal)) : ""));
    trade::set_var(cx, "std_param",
                   Value(with_param(var_text(cx, "std_param"), 14, p.no_kit_rows ? '1' : '0')));
  });
  // The run's print options follow the new values only when the save succeeded.
  if (ok) set_print_options(cx, p.il_fak, p.rabdr, p.uwagi);
  return ok;
}

void set_print_options(Context& cx, double copies, int discounts, const std::string& remarks) {
  trade::set_var(cx, "fp_ile", Value(copies, 0));
  trade::set_var(cx, "fp_rab", Value(discounts));
  trade::set_var(cx, "fp_uw", Value(remarks));
}

void restore_print_options(Context& cx) {
  // Read again first, so that the saved values are copied and not those held until now.
  reread_std(cx);
  set_print_options(cx, var_num(cx, "std_il_fak", 1), static_cast<int>(var_num(cx, "std_rabdr", 3)),
                    var_text(cx, "std_uwagi"));
}

}  // namespace qel::sales
