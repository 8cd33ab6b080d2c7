/*
 * Carries the proposal between the work table ZM_TMP and the current warehouse's last_zam.DBF, in
 * both directions. Rows are copied one by one through the alias LAST_ZAM, a cursor on the way out
 * and the opened file on the way in, which is closed afterwards. proposal_structure() drives both
 * loops, so a field the source lacks is skipped, while SG_OD and SG_DO change between date-time
 * and text.
 */
#include "orders/proposal_file.h"

#include "data/files.h"
#include "orders/proposal.h"
#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/paths.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::orders {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStamps[] = {"SG_OD", "SG_DO"};

bool is_stamp(const std::string& name) {
  return name == kStamps[0] || name == kStamps[1];
}

std::optional<DateTime> from_stamp(const std::string& t) {
  // The first 14 characters must be digits, so stoi below cannot meet a letter; npos is larger
  // than 14, so a text of digits alone passes.
  if (t.size() < 14 || t.find_first_not_of("0123456789") < 14) return std::nullopt;
  auto part = [&](size_t at, size_t n) { return std::stoi(t.substr(at, n)); };
  return DateTime::from_parts(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2),
                              part(12, 2));
}

}  // namespace

fs::path kept_proposal_path(Context& cx) {
  const std::string nn = text::pad_left(trade::int_text(trade::var_num(cx, "mag_akt", 1)), 2, '0');
  return store::find_case_insensitive(data::data_file(cx, "MAG_" + nn + "\\last_zam.DBF"));
}

bool kept_proposal_exists(Context& cx) {
  std::error_code ec;
  return fs::exists(kept_proposal_path(cx), ec);
}

bool keep_proposal(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* src = s.area("ZM_TMP");
  if (!src) return false;
  if (src->table->record_count() == 0) return true;
  store::Structure st = proposal_structure();
  for (store::FieldDef& d : st)
    if (is_stamp(d.name)) {
      d.type = 'C';
      d.len = 14;
    }
  trade::AreaGuard guard(cx);
  // The alias must be free before the cursor is created under it.
  if (const int a = s.area_of("LAST_ZAM")) s.close(a);
  s.select(0);
  if (!s.create_cursor("LAST_ZAM", st)) return false;
  // The scan moves the pointer of ZM_TMP, so the row is remembered here and returned to after the
  // copy.
  const uint32_t here = s.recno("ZM_TMP");
  s.scan(*src, [&] {
    trade::Fields row;
    for (const store::FieldDef& d : st) {
      auto v = s.field("ZM_TMP", d.name);
      if (!v) continue;
      row.emplace_back(
          d.name, is_stamp(d.name)
                      ? Value(v->datetime().empty() ? std::string() : text::ttoc14(v->datetime()))
                      : *v);
    }
    if (s.append_blank("LAST_ZAM")) s.replace("LAST_ZAM", row);
    return true;
  });
  store::CopySpec spec;
  spec.type = store::CopyType::Fox2x;
  const bool ok = store::copy_to(s, "LAST_ZAM", kept_proposal_path(cx), spec);
  s.close(s.area_of("LAST_ZAM"));
  if (here) s.go(here, "ZM_TMP");
  return ok;
}

bool read_back_proposal(Context& cx) {
  store::Session& s = *cx.session;
  if (!kept_proposal_exists(cx)) return false;
  if (!s.area("ZM_TMP") && !create_proposal(cx)) return false;
  trade::AreaGuard guard(cx);
  store::UseOptions uo;
  uo.alias = "LAST_ZAM";
  uo.area = -1;
  // Opened before the zap, so a kept file that cannot be opened leaves the rows of ZM_TMP as they
  // were.
  if (!s.use(kept_proposal_path(cx), uo)) return false;
  s.zap("ZM_TMP");
  const store::Structure target = proposal_structure();
  store::WorkArea* in = s.area("LAST_ZAM");
  s.scan(*in, [&] {
    trade::Fields row;
    for (const store::FieldDef& d : target) {
      auto v = s.field("LAST_ZAM", d.name);
      if (!v) continue;
      if (is_stamp(d.name)) {
        // A blank or malformed stamp comes back as an empty date-time, the counterpart of the
        // empty text written for one.
        const auto t = from_stamp(v->is_text() ? v->text() : std::string());
        row.emplace_back(d.name, t ? Value(*t) : Value(DateTime()));
      } else {
        row.emplace_back(d.name, *v);
      }
    }
    if (s.append_blank("ZM_TMP")) s.replace("ZM_TMP", row);
    return true;
  });
  s.close(s.area_of("LAST_ZAM"));
  s.go_top("ZM_TMP");
  return true;
}

}  // namespace qel::orders
