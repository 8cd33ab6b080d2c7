#include "production/history/item_history.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/text/ascii_case.h"
#include "platform/text/format.h"
#include "production/register/work_register.h"
#include "trade/trade_env.h"

namespace qel::production {

namespace {

// The lines of one item on one work order told by their record's bytes, so
// that a scan passes over the others where the table is held in memory.
class LineTest : public store::RecordTest {
 public:
  LineTest(const store::Table& t, double ind, double nrw, Date dtw) : store::RecordTest(t) {
    size_t at = 1;  // past the delete flag
    for (const store::FieldDef& f : t.fields()) {
      const std::string name = text::lower_ascii(f.name);
      if (name == "indeks") {
        want(at, text::str(ind, f.len));
        // The item's last digit tells most other lines apart by one byte.
        reject_at = static_cast<int>(at) + f.len - 1;
        reject_unless = parts_.back().second.back();
      }
      if (name == "num_qorv") want(at, text::str(nrw, f.len));
      if (name == "dat_qorv") want(at, dtw.empty() ? std::string(8, ' ') : dtw.dtos());
      at += static_cast<size_t>(f.len);
    }
  }
  bool complete() const { return parts_.size() == 3; }
  bool test(const char* rec, bool) const override {
    for (const auto& [at, bytes] : parts_)
      if (std::memcmp(rec + at, bytes.data(), bytes.size()) != 0) return false;
    return true;
  }

 private:
  void want(size_t at, std::string bytes) { parts_.emplace_back(at, std::move(bytes)); }
  std::vector<std::pair<size_t, std::string>> parts_;
};

}  // namespace

int64_t copy_history(Context& cx, double ind, double nrw, Date dtw) {
  store::Session& s = *cx.session;
  store::WorkArea* obr = s.area("OBRW");
  if (!obr || !s.area(kHistoryCursor)) return 0;
  const store::Table& t = *obr->table;
  const int f_ind = t.field_index("indeks"), f_nrw = t.field_index("num_qorv"),
            f_dtw = t.field_index("dat_qorv");
  const store::Structure fields = t.fields();
  auto line = [&] {
    if (t.get(f_ind).number() != ind || t.get(f_nrw).number() != nrw) return false;
    const Value d = t.get(f_dtw);
    return (d.is_date() ? d.date() : Date()) == dtw;
  };
  auto bytes = std::make_shared<LineTest>(t, ind, nrw, dtw);
  s.set_filter(*obr, line, "indeks = ind AND num_qorv = nrw AND dat_qorv = dtw",
               bytes->complete() ? bytes : nullptr);
  // Matching records first, copied after the scan: the scan reads the table alone.
  // Under the table's lock, one try, the records are read where they lie in
  // memory; appends of other stations wait for the scan that long. Without it
  // the scan reads them one by one.
  store::Table& locked = *obr->table;
  const bool lock = !locked.holds_file_lock() && locked.lock_file();
  std::vector<store::Fields> found;
  s.scan(*obr, [&] {
    if (!line()) return true;
    store::Fields copy;
    for (size_t i = 0; i < fields.size(); ++i)
      copy.emplace_back(fields[i].name, t.get(static_cast<int>(i)));
    found.push_back(std::move(copy));
    return true;
  });
  if (lock) locked.unlock_all();
  s.set_filter(*obr, {}, "");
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
