/*
 * Feeds a grid with ZLP, either whole, by passing calls on to all_, or narrowed to the lines of
 * one work order number. When narrowed, row_count() calls collect(), which stores the record
 * numbers in recs_ and copies of the records in raws_; the other row methods answer from these.
 * After narrow() or sort_by() the row count therefore has to be asked before any row. Work order
 * texts and goods cards are cached for the length of one screen reading.
 */
#include "production/positions/positions_source.h"

#include <algorithm>

#include "platform/store/index_set.h"
#include "platform/store/order.h"
#include "platform/text/format.h"
#include "production/register/work_register.h"
#include "trade/trade_env.h"

namespace qel::production {

PositionsSource::PositionsSource(Context& cx) : cx_(cx), all_(cx, "ZLP") {}

// Without a date the lines of every date under the number are listed.
void PositionsSource::narrow(double num_qorv, std::optional<Date> date) {
  narrowed_ = true;
  num_ = num_qorv;
  date_ = date;
  recs_.clear();  // read at the next row_count(), as the grid asks after every change
}

void PositionsSource::widen() {
  narrowed_ = false;
  recs_.clear();
  raws_.clear();
}

// An order that cannot be set leaves the tag and the list as they were. The whole table follows
// the session's order, while a narrowed list is sorted by tag_ in collect().
void PositionsSource::sort_by(int number) {
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("ZLP");
  if (!wa || !s.set_order(*wa, number)) return;
  tag_ = number;
  recs_.clear();
}

// The range of the entry number in zlc_prt1, then ordered by the list's tag;
// equal keys keep their record order.
void PositionsSource::collect() {
  recs_.clear();
  raws_.clear();
  store::Session& s = *cx_.session;
  store::WorkArea* wa = s.area("ZLP");
  if (!wa || !wa->indexes || !wa->indexes->tag(1)) return;
  store::Table& t = *wa->table;
  // Reading the lines moves the table's record, so the old one is read again at the end; otherwise
  // the grid's current row would jump. 0 means there was none to restore.
  const uint32_t keep = t.recno();
  t.refresh();
  std::vector<uint32_t> range_recs;
  {
    store::ReadHold hold(s);  // the index checked once for the whole range
    // The padding to six places keeps numbers apart: the key prefix of 42 ends in " 42" and cannot
    // match a line of 421.
    const std::string prefix = text::str(num_, 6);
    store::TagOrder range(*wa->indexes, t, 1);
    bool exact = false;
    for (uint32_t rec = range.seek(prefix, exact); rec != 0 && exact;
         rec = range.next_with_prefix(prefix))
      range_recs.push_back(rec);
  }
  // The lines lie apart in the file: each is read alone, not in a block.
  const int date_field = t.field_index("dat_qorv");
  for (uint32_t rec : range_recs) {
    // Deleted lines are left out only while the session hides them.
    if (!t.read(rec) || (s.deleted_hidden && t.deleted())) continue;
    if (date_) {
      const Value d = t.get(date_field);
      // A line without a date counts as having the empty date, so narrowing to the empty date
      // finds it.
      if ((d.is_date() ? d.date() : Date()) != *date_) continue;
    }
    recs_.push_back(rec);
    // Copied while the record is loaded, so field() can decode any column without reading the file
    // again.
    raws_[rec] = std::string(t.raw());
  }
  store::TagBinding* b = wa->indexes->tag(tag_);
  // The range already comes in tag 1's order. For another tag the pairs sort by key, then record
  // number; a line with no key gets "" and comes first.
  if (tag_ != 1 && b) {
    std::vector<std::pair<std::string, uint32_t>> keyed;
    for (uint32_t rec : recs_)
      keyed.emplace_back(wa->indexes->key_of(*b, raws_[rec], rec).value_or(""), rec);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) recs_[i] = keyed[i].second;
  }
  if (keep != 0) t.read(keep);
}

std::string PositionsSource::work_order_text(double num, Date dat) {
  // The empty date is stored as day 0, so it has a cache entry of its own beside the dated ones.
  const auto key = std::make_pair(num, dat.empty() ? int64_t{0} : int64_t{dat.jdn()});
  auto it = orders_.find(key);
  if (it == orders_.end()) it = orders_.emplace(key, pok_qorv(cx_, num, dat)).first;
  return it->second;
}

// An unknown index is cached as an empty card, so it is sought once per screen. Do not keep the
// reference past the next reading_screen(true), which empties the cache.
const GoodsCard& PositionsSource::card(double indeks) {
  auto it = cards_.find(indeks);
  if (it != cards_.end()) return it->second;
  // pok_ind's three answers from one seek of the card.
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  GoodsCard c;
  if (trade::seek_index(s, "CN", indeks))
    c = {trade::txt(s, "CN", "kod_prod"), trade::txt(s, "CN", "nazwa"),
         trade::txt(s, "CN", "jedn_miary")};
  return cards_.emplace(indeks, std::move(c)).first->second;
}

// A narrowed list is read afresh at each call, so this is where changes in the table reach the
// grid.
int64_t PositionsSource::row_count() {
  if (!narrowed_) return all_.row_count();
  collect();
  return static_cast<int64_t>(recs_.size());
}

// 0 stands for "no such row", and go_to_row() relies on it to refuse a position outside the list.
int64_t PositionsSource::record_at(int64_t pos) {
  if (!narrowed_) return all_.record_at(pos);
  return pos >= 0 && pos < static_cast<int64_t>(recs_.size()) ? recs_[static_cast<size_t>(pos)] : 0;
}

// A narrowed list's rows come from the copies its reading took.
Value PositionsSource::field(int64_t rec, const std::string& name) {
  // An unknown column gives an empty value; a record that has no copy is read through all_
  // instead.
  if (narrowed_) {
    store::WorkArea* wa = cx_.session->area("ZLP");
    auto it = raws_.find(static_cast<uint32_t>(rec));
    if (wa && it != raws_.end()) {
      const int i = wa->table->field_index(name);
      return i < 0 ? Value() : wa->table->decode(it->second, i);
    }
  }
  return all_.field(rec, name);
}

// -1 also when the current record exists but lies outside the narrowed list.
int64_t PositionsSource::current_row() {
  if (!narrowed_) return all_.current_row();
  store::Session& s = *cx_.session;
  if (!s.area("ZLP") || s.eof("ZLP")) return -1;
  auto it = std::find(recs_.begin(), recs_.end(), s.recno("ZLP"));
  return it == recs_.end() ? -1 : it - recs_.begin();
}

bool PositionsSource::go_to_row(int64_t pos) {
  if (!narrowed_) return all_.go_to_row(pos);
  const int64_t rec = record_at(pos);
  return rec != 0 && cx_.session->go(static_cast<uint32_t>(rec), "ZLP");
}

bool PositionsSource::set_order(const std::string&) {
  return false;  // the header's sorts are the window's (sort_by)
}

std::string PositionsSource::order() {
  return all_.order();
}

void PositionsSource::reading_screen(bool on) {
  // The caches are emptied at the start of a reading, so a name changed since the last screen is
  // looked up again.
  if (on) {
    orders_.clear();
    cards_.clear();
  }
  all_.reading_screen(on);
}

}  // namespace qel::production
