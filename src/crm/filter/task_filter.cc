#include "crm/filter/task_filter.h"

#include <algorithm>
#include <vector>

#include "crm/records/order_keep.h"
#include "crm/records/task_copy.h"
#include "crm/records/task_ops.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// One client's tasks through the status + client tag: for each status in
// the tag (or the ticked one) the keys of that client only, so the table is
// not read whole. The rows come out in the order the list's tag would give
// them: by due date and time (a status view) or by due date and
// registration moment (all statuses), record number last.
bool client_rows(store::Session& s, const TaskFilter& f, std::vector<uint32_t>& rows) {
  OrderKeep order(s, kCrm, 3);
  if (!order.ok()) return false;
  store::WorkArea& wa = *order.area();
  const std::string client = text::str(text::val(f.key), 6);
  const char* only = f.boxes[0] ? "NEW" : f.boxes[1] ? "AKT" : f.boxes[2] ? "OLD" : nullptr;
  struct Row {
    std::string key;
    uint32_t rec;
  };
  std::vector<Row> found;
  auto take = [&](const std::string& status) {
    if (!s.seek(wa, Value(status + client))) return;
    for (; !s.eof(kCrm) && text::left(trade::txt(s, kCrm, "status"), 3) == status &&
           text::str(trade::num(s, kCrm, "kontrahent"), 6) == client;
         s.skip(1, kCrm)) {
      const std::string due = text::dtoc(trade::val(s, kCrm, "termin").date());
      found.push_back({only ? due + trade::txt(s, kCrm, "termin_g")
                            : due + text::ttoc(trade::val(s, kCrm, "time_rej").datetime()),
                       s.recno(kCrm)});
    }
  };
  if (only) {
    take(only);
  } else {
    // Each status of the tag in turn: the first key past the last of a status is the next one.
    const bool near = s.near;
    s.near = true;
    s.go_top(kCrm);
    while (!s.eof(kCrm)) {
      const std::string status = text::left(trade::txt(s, kCrm, "status"), 3);
      take(status);
      // U+02D9 is the last character of the code page (0xFF).
      s.seek(wa, Value(text::pad_right(status, 3) + "\u02D9"));
      if (!s.eof(kCrm) && text::left(trade::txt(s, kCrm, "status"), 3) == status) break;
    }
    s.near = near;
  }
  std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
    return a.key != b.key ? a.key < b.key : a.rec < b.rec;
  });
  for (const Row& r : found) rows.push_back(r.rec);
  return true;
}

}  // namespace

std::array<bool, 3> TaskFilter::boxes_of(const std::string& digits) {
  std::array<bool, 3> b{};
  for (size_t i = 0; i < 3 && i < digits.size(); ++i) b[i] = digits[i] == '1';
  return b;
}

std::string filter_caption(Context& cx, const TaskFilter& f) {
  static const std::pair<const char*, const char*> words[] = {
      {"PIL", "najpilniejsze"}, {"DAY", "dzień: "},   {"KTR", "kontrahent"},
      {"KAT", "kategoria: "},   {"PRC", "pracownik"}, {"KON", "kontrakt"}};
  std::string word;
  for (const auto& [m, w] : words)
    if (f.mode == m) word = w;
  std::string caption = "CRM - filtr: " + word + " " + text::alltrim(f.key);
  if (f.mode == "KTR") {
    store::Session& s = *cx.session;
    std::string n1, n2;
    if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
      shell::lib::RecordGuard back(s, "ODB");
      if (shell::lib::seek_in(s, *odb, Value(text::str(text::val(f.key), 6)), 1)) {
        n1 = text::alltrim(trade::txt(s, "ODB", "nazwa_1"));
        n2 = text::alltrim(trade::txt(s, "ODB", "nazwa_2"));
      }
    }
    caption += " - " + n1 + " " + n2;
  }
  return caption;
}

int build_filter_list(Context& cx, const TaskFilter& f) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return -1;
  store::AreaGuard keep(s);
  if (const int a = s.area_of(kFilterList)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kFilterList, crm->table->fields())) return -1;
  const Date today = cx.clock().now().date();
  std::vector<uint32_t> rows;
  if (f.mode == "PIL") {
    OrderKeep order(s, kCrm, 1);
    if (!order.ok()) return -1;
    const bool near = s.near;
    s.near = true;
    s.seek(*crm, Value("NEW" + text::dtoc(today.plus_days(-10))));
    s.near = near;
    for (; !s.eof(kCrm); s.skip(1, kCrm)) {
      if (text::left(trade::txt(s, kCrm, "status"), 3) != "NEW") break;
      const Date due = trade::val(s, kCrm, "termin").date();
      if (due > today.plus_days(7)) break;
      if (due < today.plus_days(-10)) continue;
      rows.push_back(s.recno(kCrm));
    }
  } else if (f.mode == "KTR") {
    if (!client_rows(s, f, rows)) return -1;
  } else {
    const int tag = f.boxes[0] ? 5 : f.boxes[1] ? 6 : f.boxes[2] ? 7 : 4;
    const double number = text::val(f.key);
    const std::string key = text::rtrim(f.key);
    const auto day = text::ctod(f.key);
    auto keeps = [&]() {
      if (f.mode == "DAY") return day && trade::val(s, kCrm, "termin").date() == *day;
      if (f.mode == "KTR") return trade::num(s, kCrm, "kontrahent") == number;
      if (f.mode == "KAT") return trade::num(s, kCrm, "kategoria") == number;
      if (f.mode == "PRC") return trade::num(s, kCrm, "pracownik") == number;
      if (f.mode == "KON") return text::left(trade::txt(s, kCrm, "kontr_kat"), key.size()) == key;
      return false;
    };
    OrderKeep order(s, kCrm, tag);
    if (!order.ok()) return -1;
    s.scan(*crm, [&] {
      if (keeps()) rows.push_back(s.recno(kCrm));
      return true;
    });
  }
  {
    // The rows stand latest due first, as the tag read downwards gives them.
    shell::lib::RecordGuard back(s, kCrm);
    std::reverse(rows.begin(), rows.end());
    for (uint32_t r : rows) {
      s.go(r, kCrm);
      copy_task(cx, kCrm, kFilterList);
    }
  }
  s.go_top(kFilterList);
  return static_cast<int>(rows.size());
}

}  // namespace qel::crm
