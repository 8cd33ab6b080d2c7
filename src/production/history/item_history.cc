#include "production/history/item_history.h"

#include <algorithm>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/text/format.h"
#include "production/register/work_register.h"
#include "trade/trade_env.h"

namespace qel::production {

int64_t copy_history(Context& cx, double ind, double nrw, Date dtw) {
  store::Session& s = *cx.session;
  store::WorkArea* obr = s.area("OBRW");
  if (!obr || !s.area(kHistoryCursor)) return 0;
  const store::Table& t = *obr->table;
  const int f_ind = t.field_index("indeks"), f_nrw = t.field_index("num_qorv"),
            f_dtw = t.field_index("dat_qorv");
  const store::Structure fields = t.fields();
  // Matching records first, copied after the scan: the scan reads the table alone.
  std::vector<store::Fields> found;
  s.scan(*obr, [&] {
    if (t.get(f_ind).number() != ind || t.get(f_nrw).number() != nrw) return true;
    const Value d = t.get(f_dtw);
    if ((d.is_date() ? d.date() : Date()) != dtw) return true;
    store::Fields copy;
    for (size_t i = 0; i < fields.size(); ++i)
      copy.emplace_back(fields[i].name, t.get(static_cast<int>(i)));
    found.push_back(std::move(copy));
    return true;
  });
  store::AreaGuard guard(s);
  s.select(kHistoryCursor);
  for (const store::Fields& f : found)
    if (s.append_blank(kHistoryCursor)) s.replace(kHistoryCursor, f);
  return static_cast<int64_t>(found.size());
}

ItemHistory prepare_history(Context& cx, double ind, double nrw, Date dtw) {
  ItemHistory h;
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  if (!open_register(cx)) {
    s.close(kRegisterArea);
    s.close(kLinesArea);
    return h;
  }
  if (!catalogue::make_cursor(cx, kHistoryCursor, s.area("OBRW")->table->fields())) {
    s.close(kLinesArea);
    return h;
  }
  h.rows = copy_history(cx, ind, nrw, dtw);
  s.close(kLinesArea);
  std::string kod, nazwa;
  if (trade::seek_index(s, "CN", ind)) {
    kod = trade::txt(s, "CN", "kod_prod");
    nazwa = trade::txt(s, "CN", "nazwa");
  } else {
    kod = std::string(20, ' ');
  }
  h.caption = " Historia obrotów na indeksie: [" + text::alltrim(text::str(ind, 8)) + "]    " +
              kod + "   " + nazwa;
  h.current = std::max<int64_t>(h.rows - 1 - 20, 0);
  h.prepared = true;
  s.go_top(kHistoryCursor);
  return h;
}

void close_history(Context& cx) {
  cx.session->close(kRegisterArea);
  catalogue::close_alias(cx, kHistoryCursor);
}

}  // namespace qel::production
