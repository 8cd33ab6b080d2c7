#include "legacy/cash_desk.h"

#include <filesystem>
#include <vector>

#include "data/catalogue/catalogue.h"
#include "platform/core/context.h"
#include "platform/store/os/case_path.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_lists.h"
#include "pos/common/library_procs.h"
#include "trade/trade_env.h"

namespace qel::legacy {
namespace {

using trade::num;
using trade::txt;

void tell(Context& cx, const std::string& message, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(message, title);
}

void refuse(Context& cx) {
  tell(cx, "Wpisz coś rozsądnego...", "Myślałeś, że dam się nabrać?");
}

bool is_receipt(store::Session& s) {
  return text::left(txt(s, "OPK", "strona"), 2) == "WN";
}
bool is_card(store::Session& s) {
  return text::left(txt(s, "OPK", "karta"), 1) == "T";
}

}  // namespace

bool has_right(Context& cx, char right) {
  return trade::var_text(cx, "has_status").find(right) != std::string::npos;
}

bool open_voucher_numbers(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  store::Session& s = *cx.session;
  if (trade::is_open(s, "NUK")) return true;
  const int back = s.current();
  const std::filesystem::path named = cx.data_dir() / "NUM_KAS.DBF";
  std::filesystem::path file = store::find_case_insensitive(named);
  bool ok = false;
  if (!std::filesystem::exists(file)) {
    // Another station may make it at the same moment: then it is opened.
    s.select(0);
    store::CreateOptions co;
    co.overwrite = false;
    co.clock = &cx.clock();
    ok = s.create(named, data::structure_of("NUM_KAS"), "NUK", co) &&
         s.index_on(*s.area("NUK"), "kasa", "STR(kasa,2)");
    if (!ok && s.area("NUK")) s.close(s.area_of("NUK"));
    file = store::find_case_insensitive(named);
  }
  if (!ok && std::filesystem::exists(file)) {
    store::UseOptions uo;
    uo.alias = "NUK";
    uo.area = -1;
    ok = s.use(file, uo);
  }
  if (store::WorkArea* wa = ok ? s.area("NUK") : nullptr; wa && wa->indexes) s.set_order(*wa, 1);
  s.select(back);
  return ok;
}

TillNumbers read_voucher_numbers(Context& cx) {
  TillNumbers out{};
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "NUK")) return out;
  s.refresh_record("NUK");
  s.scan(*s.area("NUK"), [&] {
    const int till = static_cast<int>(num(s, "NUK", "kasa"));
    if (till >= 1 && till <= kTills)
      out[static_cast<size_t>(till - 1)] = {num(s, "NUK", "numer_kp"), num(s, "NUK", "numer_kw")};
    return true;
  });
  return out;
}

bool numbering_allowed(Context& cx) {
  if (has_right(cx, 'A')) return true;
  tell(cx, "Zmiana numeracji dokumentów kasowych wymaga uprawnień 'A'...", "Brak uprawnień");
  return false;
}

bool save_voucher_numbers(Context& cx, const TillNumbers& numbers) {
  if (!numbering_allowed(cx)) return false;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "NUK")) return false;
  // Under the table's lock, so that two stations never add a till twice.
  trade::FileLock lock(s, "NUK");
  if (!lock.held()) return false;
  std::array<uint32_t, kTills> rows{};
  s.scan(*s.area("NUK"), [&] {
    const int till = static_cast<int>(num(s, "NUK", "kasa"));
    if (till >= 1 && till <= kTills && rows[static_cast<size_t>(till - 1)] == 0)
      rows[static_cast<size_t>(till - 1)] = s.recno("NUK");
    return true;
  });
  for (int till = 1; till <= kTills; ++till) {
    const size_t i = static_cast<size_t>(till - 1);
    const bool there = rows[i] != 0 ? s.go(rows[i], "NUK") : s.append_blank("NUK");
    if (!there || !s.replace("NUK", {{"kasa", Value(till)},
                                     {"numer_kp", Value(numbers[i].kp, 0)},
                                     {"numer_kw", Value(numbers[i].kw, 0)}}))
      return false;
  }
  s.flush();
  return true;
}

bool save_start_balance(Context& cx, int till, Date day, double amount) {
  if (till < 1 || till > kTills) {
    refuse(cx);
    return false;
  }
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return false;
  trade::FileLock lock(s, "STK");
  if (!lock.held()) return false;
  // The cash desk's routine rewrites every row of the till: the days before
  // the new start are history and go back in as they were.
  struct Kept {
    Date day;
    Value amount;
  };
  std::vector<Kept> earlier;
  s.scan(*s.area("STK"), [&] {
    const Date d = trade::val(s, "STK", "data").date();
    if (static_cast<int>(num(s, "STK", "kasa")) == till && !day.empty() && d < day)
      earlier.push_back({d, trade::val(s, "STK", "kwota")});
    return true;
  });
  if (!pos::set_opening_balance(cx, till, day, amount)) return false;
  for (const Kept& k : earlier)
    if (!s.append_blank("STK") ||
        !s.replace("STK", {{"kasa", Value(till)}, {"data", Value(k.day)}, {"kwota", k.amount}}))
      return false;
  s.flush();
  return true;
}

bool cancel_operation(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (rec == 0 || !has_right(cx, 'A') || !trade::is_open(s, "OPK") || !s.go(rec, "OPK"))
    return false;
  double back = 0;
  int till = 0;
  Date day;
  {
    trade::RecordLock lock(s, "OPK");
    if (!lock.held()) return false;
    s.refresh_record("OPK");
    const double k = num(s, "OPK", "kwota");
    if (!is_card(s)) back = is_receipt(s) ? -k : k;
    till = static_cast<int>(num(s, "OPK", "kasa"));
    day = trade::val(s, "OPK", "data").date();
    if (!s.replace("OPK", {{"kwota", Value(0.0, 2)},
                           {"opis", Value("operacja anulowana")},
                           {"nazwa_ktr", Value("")}}))
      return false;
  }
  if (back != 0 && trade::is_open(s, "STK")) {
    trade::FileLock lock(s, "STK");
    if (lock.held()) {
      std::vector<uint32_t> later;
      s.scan(*s.area("STK"), [&] {
        if (static_cast<int>(num(s, "STK", "kasa")) == till &&
            trade::val(s, "STK", "data").date() > day)
          later.push_back(s.recno("STK"));
        return true;
      });
      for (uint32_t r : later)
        if (s.go(r, "STK"))
          s.replace("STK", {{"kwota", Value(trade::r2(num(s, "STK", "kwota") + back), 2)}});
    }
  }
  s.flush();
  return true;
}

std::string operation_title(Context& cx) {
  store::Session& s = *cx.session;
  const std::string number =
      is_card(s) ? std::string("KARTA")
                 : text::alltrim(text::right(text::str(num(s, "OPK", "numer"), 8), 5));
  return text::dtoc(trade::val(s, "OPK", "data").date()) + "  K" + (is_receipt(s) ? "P" : "W") +
         "-" + number + " kwota: " + text::alltrim(text::str(num(s, "OPK", "kwota"), 17, 2)) +
         " zł";
}

std::string operation_author(Context& cx, uint32_t rec) {
  store::Session& s = *cx.session;
  if (rec == 0 || !s.go(rec, "OPK")) return {};
  const Value when = trade::val(s, "OPK", "time_rej");
  std::string moment;
  if (when.is_datetime()) {
    const DateTime t = when.datetime();
    char hm[16];
    std::snprintf(hm, sizeof hm, " %02d:%02d", t.hour(), t.minute());
    moment = text::dtoc(t.date()) + hm;
  }
  const std::string login = text::rtrim(txt(s, "OPK", "user"));
  std::string who = "(nieznany)";
  if (trade::is_open(s, "KODY"))
    s.scan(*s.area("KODY"), [&] {
      if (text::rtrim(txt(s, "KODY", "kod")) != login) return true;
      who = text::left(text::alltrim(txt(s, "KODY", "imie")), 1) + "." +
            text::alltrim(txt(s, "KODY", "nazwisko"));
      return false;
    });
  s.go(rec, "OPK");
  return moment + " " + who;
}

bool raw_view_allowed(Context& cx) {
  const std::string word = text::upper(text::alltrim(trade::var_text(cx, "line_kod_opk")));
  if (word.empty() || !has_right(cx, 'A')) return false;
  return text::upper(trade::var_text(cx, "has_imie")).find(word) != std::string::npos;
}

}  // namespace qel::legacy
