#include "pos/counter/rej_par_marks.h"

#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "trade/trade_env.h"

namespace qel::pos {

namespace {

RefusedLine line_here(store::Session& s) {
  return {s.recno("PAR"), text::rtrim(trade::txt(s, "PAR", "sprzedawca")),
          text::rtrim(trade::txt(s, "PAR", "paragon")), trade::num(s, "PAR", "indeks")};
}

}  // namespace

std::vector<RefusedLine> refused_lines(Context& cx) {
  std::vector<RefusedLine> out;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "PAR")) return out;
  trade::AreaGuard guard(s);
  s.scan(*s.area("PAR"), [&] {
    if (trade::txt(s, "PAR", "status") == "E") out.push_back(line_here(s));
    return true;
  });
  return out;
}

void keep_refused(Context& cx, const std::vector<RefusedLine>& lines, PostingView& v) {
  store::Session& s = *cx.session;
  if (lines.empty() || !trade::is_open(s, "PAR")) return;
  trade::AreaGuard guard(s);
  for (const RefusedLine& l : lines) {
    // The same line only: a receipt deleted or posted meanwhile leaves its records.
    if (l.recno == 0 || l.recno > s.reccount("PAR") || !s.go(l.recno, "PAR") || s.deleted("PAR"))
      continue;
    const RefusedLine here = line_here(s);
    if (here.sprzedawca != l.sprzedawca || here.paragon != l.paragon || here.indeks != l.indeks)
      continue;
    if (trade::txt(s, "PAR", "status") != "E") s.replace("PAR", {{"status", Value("E")}});
    for (WaitingReceipt& r : v.receipts)
      if (r.sprzedawca == l.sprzedawca && r.paragon == l.paragon) r.marked = true;
  }
}

}  // namespace qel::pos
