/*
 * Turns tasks into bars measured in minutes from 06:00, with a colour and a tooltip, and turns a
 * point of the strip back into a time. strip_bars walks a list and leaves the arithmetic to
 * strip_bar, adding the record number that leads back to the row.
 */
#include "crm/strip/day_strip.h"

#include <algorithm>
#include <cmath>

#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// Wraps around midnight in both directions: 1450 gives "00:10" and -10 gives "23:50".
std::string hh_mm(int minutes) {
  minutes = ((minutes % 1440) + 1440) % 1440;
  return text::pad_left(std::to_string(minutes / 60), 2, '0') + ":" +
         text::pad_left(std::to_string(minutes % 60), 2, '0');
}

}  // namespace

StripBar strip_bar(Context& cx, std::string_view termin_g, int czas, std::string_view status,
                   Date termin, std::string_view tresc) {
  const std::string g(termin_g);
  // Hours come from the first two characters and minutes from the fourth and fifth, both held
  // within a valid time: "07:30" gives 450.
  const int due = std::clamp(static_cast<int>(text::val(text::substr(g, 0, 2))), 0, 23) * 60 +
                  std::clamp(static_cast<int>(text::val(text::substr(g, 3, 2))), 0, 59);
  const int end = due + std::max(czas, 10);
  StripBar b;
  // Both ends are cut to the strip. 07:30 for 30 minutes gives 90 to 120. 05:00 for 30 minutes
  // would give 0 to -30, and the minimum width below makes it 0 to 5.
  b.from = std::max(due, kStripStart) - kStripStart;
  b.to = std::min(end, kStripStart + kStripMinutes) - kStripStart;
  if (b.to - b.from < 5) b.to = b.from + 5;
  const std::string st = text::alltrim(status);
  if (st == "NEW") {
    const bool late = !termin.empty() && termin < cx.clock().now().date();
    b.red = late ? 255 : 0;
    b.green = late ? 0 : 255;
    b.blue = 0;
  } else if (st == "AKT") {
    // Starting from white, this leaves cyan; statuses other than NEW and AKT stay white.
    b.red = 0;
  }
  // The end time is the uncut one, at least 10 minutes after the start. schedule_bars depends on
  // the closing dashes and CR.
  b.tip = std::string(1, kCr) + text::left(g, 5) + "   Planowany czas: " + std::to_string(czas) +
          " min  tj.do: " + hh_mm(end) + kCr + kCr + "---" + kCr + std::string(tresc) + kCr +
          "---" + kCr;
  return b;
}

std::vector<StripBar> strip_bars(Context& cx, std::string_view alias) {
  std::vector<StripBar> out;
  if (!cx.session) return out;
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa) return out;
  shell::lib::RecordGuard back(s, std::string(alias));
  s.scan(*wa, [&] {
    StripBar b = strip_bar(cx, trade::txt(s, alias, "termin_g"),
                           static_cast<int>(trade::num(s, alias, "czas")),
                           trade::txt(s, alias, "status"), trade::val(s, alias, "termin").date(),
                           text::alltrim(trade::txt(s, alias, "tresc")));
    b.rec = s.recno(alias);
    out.push_back(std::move(b));
    return true;
  });
  return out;
}

// Half way, 0.5, gives 360 + 480 = 840 minutes, "14:00"; the right edge gives "22:00".
std::string strip_time(double fraction) {
  const int minutes = kStripStart + static_cast<int>(std::floor(fraction * kStripMinutes));
  return hh_mm(minutes);
}

}  // namespace qel::crm
