#include "sales/registration/sale_currency.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "sales/station/fields.h"
#include "sales/station/lines.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::num;
using trade::txt;

namespace {

void dates_today(Context& cx) {
  if (!fdate(cx, "pole_data").empty()) return;
  fset(cx, "pole_data", Value(today(cx)));
  fset(cx, "pole_datasp", Value(today(cx)));
}

}  // namespace

void document_rate(Context& cx) {
  store::Session& s = *cx.session;
  const std::string wl = ftxt(cx, "pole_wal");
  const Date day = fdate(cx, "pole_data").plus_days(-1);
  fset(cx, "pole_kursu", Value(0));
  fset(cx, "pole_tab", Value(""));
  fset(cx, "pole_tabd", Value(Date()));
  if (!trade::is_open(s, "TAB_KUR")) return;
  trade::AreaGuard g(cx);
  Date best;
  s.scan(*s.area("TAB_KUR"), [&] {
    const Date d = trade::val(s, "TAB_KUR", "data").date();
    if (text::alltrim(txt(s, "TAB_KUR", "waluta")) != wl || d > day || (!best.empty() && d <= best))
      return true;
    best = d;
    fset(cx, "pole_kursu", Value(num(s, "TAB_KUR", "kurs_sr"), 6));
    fset(cx, "pole_tab", Value(text::rtrim(txt(s, "TAB_KUR", "tabela"))));
    fset(cx, "pole_tabd", Value(d));
    return true;
  });
}

void ch_wal_changed(Context& cx) {
  dates_today(cx);
  if (!fbox(cx, "ch_wal")) return;
  fset(cx, "pole_wal", Value("EUR"));
  document_rate(cx);
}

void pole_ref_wal(Context& cx) {
  dates_today(cx);
  const bool dew = fbox(cx, "ch_dew"), eksp = fbox(cx, "ch_eksp"), unia = fbox(cx, "ch_unia");
  if (!dew && !eksp && !unia) {
    fset(cx, "ch_wal", Value(0));
    fset(cx, "pole_wal", Value("PLN"));
    fset(cx, "pole_kursu", Value(1));
  } else if (dew || eksp) {
    fset(cx, "ch_wal", Value(1));
    ch_wal_changed(cx);
    const std::string line = ftxt(cx, "pole_waluta");
    fset(cx, "pole_wal", Value(line.empty() ? std::string("EUR") : line));
    document_rate(cx);
  }
  refresh_lines(cx);
}

void sale_kind_box(Context& cx, const std::string& box, bool ticked) {
  fset(cx, box, Value(ticked ? 1 : 0));
  if (ticked) {
    for (const char* other : {"ch_unia", "ch_eksp", "ch_dew"})
      if (box != other) fset(cx, other, Value(0));
    if (box != "ch_unia") {
      fset(cx, "pole_waluta", Value("EUR"));
      fset(cx, "pole_wal", Value("EUR"));
    }
  }
  pole_ref_wal(cx);
}

}  // namespace qel::sales
