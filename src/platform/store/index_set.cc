#include "platform/store/index_set.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/store/byte_order.h"
#include "platform/store/dbf_table.h"
#include "platform/store/paths.h"
#include "platform/store/session.h"
#include "platform/store/store_errors.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"

namespace qel::store {

namespace {

// The longest key the index format takes.
constexpr int kMaxKeyLen = 240;

// How long an opening waits for the table lock to rebuild a stale index
// (another station rebuilding it holds the lock meanwhile).
constexpr long kRebuildWaitUs = 5'000'000;

bool lock_with_wait(Table& t) {
  for (long waited = 0;; waited += 1000) {
    if (t.lock_file()) return true;
    if (waited >= kRebuildWaitUs) return false;
    usleep(1000);
  }
}

}  // namespace

IndexSet::IndexSet(Context& cx, Table& t, std::string alias)
    : cx_(cx), t_(t), dbf_(dynamic_cast<DbfTable*>(&t)), env_(cx, t, std::move(alias)) {}

void IndexSet::records_first() {
  if (dbf_) dbf_->write_pending_appends();
}

IndexSet::~IndexSet() {
  settle();
  write_held_back();
  if (file_) file_->flush();
}

std::filesystem::path IndexSet::cdx_path() const {
  std::filesystem::path p = t_.path();
  std::string ext = p.extension().string();
  bool upper = !ext.empty() && std::isupper(static_cast<unsigned char>(ext.back()));
  p.replace_extension(upper ? ".CDX" : ".cdx");
  return find_case_insensitive(p);
}

bool IndexSet::open_structural() {
  std::filesystem::path p = cdx_path();
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) {
    if (t_.table_flags() & 0x01)
      cx_.errors().raise(err::kStructuralIndexMissing,
                         "Nie znaleziono pliku indeksu '" + p.filename().string() + "'.");
    return false;
  }
  cdx::IndexOptions o;
  o.exclusive = t_.mode() == OpenMode::Exclusive;
  o.code_page = t_.code_page();
  file_ = cdx::CdxFile::open(p, cx_.errors(), o);
  if (!file_) return false;
  pass_lock_state();
  if (file_->left_unwritten()) return rebuild_unwritten(p, o);
  return bind_all();
}

bool IndexSet::damaged(const std::filesystem::path& p, const char* statement) {
  file_.reset();
  tags_.resize(idx_.size());
  last_recno_ = 0;
  return report(cx_.errors(), err::kTableDamaged, p, statement);
}

// The tags were being changed in memory by a writer that stopped: they are
// built again from the records before anything reads them. A shared table is
// locked for it, and the file looked at again under the lock, since another
// station may have rebuilt it meanwhile. A file without tags lost them in a
// rebuild cut short: that is damage only a repair knowing the tags can mend.
bool IndexSet::rebuild_unwritten(const std::filesystem::path& p, const cdx::IndexOptions& o) {
  const bool take = t_.mode() != OpenMode::Exclusive && !t_.holds_file_lock();
  if (take) {
    if (!lock_with_wait(t_)) return damaged(p, "USE");
    file_ = cdx::CdxFile::open(p, cx_.errors(), o);
    if (!file_) return t_.unlock_all(), false;
    pass_lock_state();
  }
  bool ok = bind_all();
  if (ok && file_->left_unwritten())
    ok = count() > static_cast<int>(idx_.size()) && reindex() && flush();
  if (take) t_.unlock_all();
  return ok || damaged(p, "USE");
}

bool IndexSet::bind_all() {
  settle();
  tags_.resize(idx_.size());
  last_recno_ = 0;
  if (!file_) return true;
  bool ok = true;
  for (const cdx::TagInfo& info : file_->tags()) {
    TagBinding b;
    if (bind(b, file_->tag(info.name), info))
      tags_.push_back(std::move(b));
    else
      ok = false;
  }
  return ok;
}

bool IndexSet::open_idx(const std::filesystem::path& idx) {
  settle();
  cdx::IndexOptions o;
  o.exclusive = t_.mode() == OpenMode::Exclusive;
  o.code_page = t_.code_page();
  auto f =
      cdx::IdxFile::open(find_case_insensitive(with_default_ext(idx, ".idx")), cx_.errors(), o);
  if (!f) return false;
  TagBinding b;
  if (!bind(b, &f->tag(), f->tag().info())) return false;
  tags_.insert(tags_.begin() + static_cast<long>(idx_.size()), std::move(b));
  idx_.push_back(std::move(f));
  last_recno_ = 0;
  pass_lock_state();
  return true;
}

bool IndexSet::create_idx(const std::filesystem::path& idx, const std::string& key_expr,
                          const std::string& for_expr, bool descending) {
  TagBinding b;
  cdx::TagSpec spec;
  if (!probe(key_expr, for_expr, b, spec)) return false;
  spec.descending = descending;
  cdx::KeyList keys(b.key_len, cdx::fill_byte(spec.kind));
  if (!gather(b, keys)) return false;
  cdx::IndexOptions o;
  o.exclusive = t_.mode() == OpenMode::Exclusive;
  o.code_page = t_.code_page();
  std::filesystem::path p = with_default_ext(idx, ".idx");
  if (!cdx::IdxFile::create(p, cx_.errors(), spec, keys, o)) return false;
  return open_idx(p);
}

std::string IndexSet::blank_record() const {
  std::string raw(t_.record_length(), '\0');
  raw[0] = ' ';
  size_t at = 1;
  for (const FieldDef& f : t_.fields()) {
    bool text_like = f.type == 'C' || f.type == 'N' || f.type == 'F' || f.type == 'D' ||
                     f.type == 'L' || ((f.type == 'M' || f.type == 'G') && f.len == 10);
    if (at + static_cast<size_t>(f.len) > raw.size()) break;
    if (text_like) raw.replace(at, static_cast<size_t>(f.len), static_cast<size_t>(f.len), ' ');
    at += static_cast<size_t>(f.len);
  }
  return raw;
}

bool IndexSet::bind(TagBinding& b, cdx::Tag* tag, const cdx::TagInfo& info) {
  b.name = text::upper_ascii(info.name);
  b.tag = tag;
  b.descending = info.descending;
  b.key = expr::Expression::compile(info.key_expr, cx_.errors());
  if (!b.tag || !b.key) return false;
  if (!info.for_expr.empty()) {
    b.filter = expr::Expression::compile(info.for_expr, cx_.errors());
    if (!b.filter) return false;
  }
  std::string blank = blank_record();
  env_.set_record(blank, 0);
  Value v;
  if (!b.key->evaluate(env_, v)) return false;
  b.kind = cdx::KeyKind::Character;
  if (v.is_number()) {
    b.kind = cdx::KeyKind::Numeric;
    const auto& fs = b.key->fields();
    if (fs.size() == 1 && text::equal_ignoring_case(fs[0].name, info.key_expr)) {
      int i = t_.field_index(fs[0].name);
      if (i >= 0 && t_.fields()[i].type == 'I') b.kind = cdx::KeyKind::Integer;
    }
  } else if (v.is_date()) {
    b.kind = cdx::KeyKind::Date;
  } else if (v.is_datetime()) {
    b.kind = cdx::KeyKind::DateTime;
  } else if (v.is_logical()) {
    b.kind = cdx::KeyKind::Logical;
  }
  b.key_len = info.key_len;
  if (b.kind == cdx::KeyKind::Character) b.direct = DirectKey::compile(*b.key, t_);
  find_ranges(b);
  return b.tag->set_kind(b.kind);
}

void IndexSet::find_ranges(TagBinding& b) const {
  b.ranges.clear();
  b.all_bytes = true;
  std::vector<size_t> offsets;
  size_t at = 1;
  for (const FieldDef& f : t_.fields()) {
    offsets.push_back(at);
    at += static_cast<size_t>(f.len);
  }
  auto add = [&](const expr::Expression& e) {
    if (text::upper_ascii(e.text()).find("DELETED") != std::string::npos)
      b.ranges.emplace_back(0, 1);
    for (const expr::FieldRef& r : e.fields()) {
      int i = t_.field_index(r.name);
      if (i < 0) return false;  // reads something else: every change counts
      b.ranges.emplace_back(offsets[static_cast<size_t>(i)],
                            static_cast<size_t>(t_.fields()[i].len));
    }
    return true;
  };
  // Memo contents live outside the record; their pointers may stay the same.
  for (const expr::FieldRef& r : b.key->fields()) {
    int i = t_.field_index(r.name);
    if (i >= 0 && (t_.fields()[i].type == 'M' || t_.fields()[i].type == 'G')) return;
  }
  if (!add(*b.key)) return;
  if (b.filter && !add(*b.filter)) return;
  b.all_bytes = false;
  // Fields side by side are one range: fewer compares at every change.
  std::sort(b.ranges.begin(), b.ranges.end());
  size_t n = 0;
  for (auto [off, len] : b.ranges) {
    if (n && off <= b.ranges[n - 1].first + b.ranges[n - 1].second) {
      auto& last = b.ranges[n - 1];
      last.second = std::max(last.second, off + len - last.first);
    } else {
      b.ranges[n++] = {off, len};
    }
  }
  b.ranges.resize(n);
}

bool IndexSet::touches(const TagBinding& b, std::string_view before, std::string_view after) {
  if (b.all_bytes || before.size() != after.size()) return true;
  for (auto [off, len] : b.ranges)
    if (off + len > before.size() || !bytes_equal(before.data() + off, after.data() + off, len))
      return true;
  return false;
}

bool IndexSet::no_tag_touched(uint32_t recno, std::string_view before, std::string_view after) {
  const Untouched seen = std::exchange(untouched_, {});
  if (seen.recno == recno && seen.before == before.data() && seen.after == after.data())
    return true;
  return !keys_change(before, after);
}

bool IndexSet::keys_change(std::string_view before, std::string_view after) const {
  return std::any_of(tags_.begin(), tags_.end(),
                     [&](const TagBinding& b) { return touches(b, before, after); });
}

void IndexSet::join_hold() {
  if (hold_area_) hold_session_->join(*hold_area_);
}

TagBinding* IndexSet::tag(int n) {
  join_hold();
  settle();
  return n >= 1 && n <= count() ? &tags_[static_cast<size_t>(n - 1)] : nullptr;
}

TagBinding* IndexSet::find(std::string_view name) {
  int n = number_of(name);
  return n ? tag(n) : nullptr;
}

int IndexSet::number_of(std::string_view name) const {
  std::string u = text::upper_ascii(name);
  for (size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i].name == u) return static_cast<int>(i) + 1;
  return 0;
}

std::optional<std::string> IndexSet::key_of(TagBinding& b, std::string_view raw, uint32_t recno) {
  settle();
  return compute_key(b, raw, recno);
}

std::optional<std::string> IndexSet::compute_key(TagBinding& b, std::string_view raw,
                                                 uint32_t recno) {
  env_.set_record(raw, recno);
  if (b.filter) {
    auto pass = b.filter->test(env_);
    if (!pass || !*pass) return std::nullopt;
  }
  if (b.direct && b.direct->compute(raw, key_bytes_))
    return cdx::character_key(key_bytes_, b.key_len);
  Value v;
  if (!b.key->evaluate(env_, v)) return std::nullopt;
  return cdx::encode_key(v, b.kind, b.key_len, t_.code_page());
}

void IndexSet::compute_key_into(TagBinding& b, std::string_view raw, uint32_t recno,
                                std::optional<std::string>& out) {
  env_.set_record(raw, recno);
  if (b.filter) {
    auto pass = b.filter->test(env_);
    if (!pass || !*pass) return out.reset();
  }
  if (!out) out.emplace();
  if (b.direct && b.direct->compute(raw, *out)) {
    out->resize(static_cast<size_t>(b.key_len), ' ');  // as character_key() cuts and pads
    return;
  }
  Value v;
  if (!b.key->evaluate(env_, v)) return out.reset();
  *out = cdx::encode_key(v, b.kind, b.key_len, t_.code_page());
}

std::string IndexSet::seek_key(const TagBinding& b, const Value& v) const {
  if (b.kind != cdx::KeyKind::Character)
    return cdx::encode_key(v, b.kind, b.key_len, t_.code_page());
  const std::string& text = v.text();
  const size_t len = static_cast<size_t>(b.key_len);
  // Plain ASCII (codes, numbers as text) is the same bytes in every code
  // page: the key is the text's first bytes, with nothing converted.
  const size_t take = std::min(text.size(), len);
  size_t ascii = 0;
  while (ascii < take && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  if (ascii == take) return text.substr(0, take);
  std::string bytes = text::from_utf8(text, t_.code_page());
  if (bytes.size() > len) bytes.resize(len);
  return bytes;
}

void IndexSet::record_changed(uint32_t recno, std::string_view before, std::string_view after) {
  if (tags_.empty()) return;
  // Nobody else sees an exclusive table's index before flush or close, so
  // the append's blank keys need never be entered and taken out again.
  // Shared, an append is under this handle's lock until lock_leaving().
  if (before.empty()) {
    settle_record();
    pending_recno_ = recno;
    copy_record(pending_raw_, after);
    return;
  }
  if (pending_recno_ != 0 && recno == pending_recno_ && before == pending_raw_) {
    copy_record(pending_raw_, after);
    if (t_.mode() != OpenMode::Exclusive) settle_record();
    return;
  }
  settle();
  apply_change(recno, before, after);
}

void IndexSet::lock_leaving(uint32_t recno) {
  if (recno == 0 || recno == pending_recno_) settle_record();
  if (recno == 0) write_held_back();
}

void IndexSet::write_held_back() {
  if (!held_back_) return;
  settle_record();  // the append's keys in before the list that covers it goes
  // The records (and their count) before the pages holding their keys.
  t_.write_out();
  held_back_ = false;
  // The pages before the list: a kill between leaves only repairs at no harm.
  file_->defer_writes(false);
  journal_->close_list();
}

// A list about to fill: what it covers is written, and a new one taken.
void IndexSet::check_list() {
  if (!held_back_ || !journal_->list_spent()) return;
  write_held_back();
  hold_back();
}

void IndexSet::hold_back() {
  if (!writes_held_ || held_back_ || !table_locked_ || !file_ || !journal() ||
      !journal_->open_list())
    return;
  file_->defer_writes(true);
  held_back_ = file_->deferring();
  if (!held_back_) journal_->close_list();
}

void IndexSet::hold_writes(bool on) {
  writes_held_ = on;
  if (on)
    hold_back();
  else
    write_held_back();
}

void IndexSet::changing(uint32_t recno) {
  if (recno != pending_recno_) settle_record();
  check_list();
}

void IndexSet::record_appending(uint32_t recno, std::string_view raw) {
  settle_record();  // its keys in before the journal tells of another record
  check_list();
  if (ChangeJournal* j = journal()) {
    j->appended(recno, raw);
    appending_ = true;
  }
}

bool IndexSet::keys_ready(uint32_t recno, std::string_view before, std::string_view after) {
  if (tags_.empty() || t_.mode() != OpenMode::Shared) return true;
  const bool append = before.empty() || recno == pending_recno_;
  // A change outside every key and FOR clause takes no index lock (see
  // apply_change) and leaves nothing for a recovery to put right.
  const bool keyed = !append && keys_change(before, after);
  if (!append && !keyed) {
    // The change that follows (record_changed) need not be looked over again.
    untouched_ = {recno, before.data(), after.data()};
    if (pending_recno_ == 0) return true;
  }
  bool ok = true;
  if (file_) {
    ahead_.emplace(*file_, true);
    ok = ahead_->ok();
  }
  for (size_t i = 0; ok && i < idx_.size(); ++i) {
    ahead_idx_.push_back(std::make_unique<cdx::IdxFile::Batch>(*idx_[i], true));
    ok = ahead_idx_.back()->ok();
  }
  if (ok) {
    // Marked before the record goes out, cleared once the tags have its
    // keys (keys_in). An append's entry, made when it was appended, covers
    // its record until its keys are in.
    if (keyed && !appending_)
      if (ChangeJournal* j = journal()) j->begin(recno, before, after);
    return true;
  }
  ahead_idx_.clear();
  ahead_.reset();
  if (append) {
    // The record never goes out: neither do its keys, and the journal has
    // nothing of it to put right.
    if (pending_recno_ == recno) pending_recno_ = 0;
    if (appending_) {
      appending_ = false;
      journal_->end();
    }
  }
  return false;
}

void IndexSet::keys_in(bool written) {
  untouched_ = {};
  // An append written: its keys go in now, under the lock taken for them.
  if (written && t_.mode() == OpenMode::Shared) settle_record();
  ahead_idx_.clear();
  ahead_.reset();
  // The tags' pages are out with the lock: the change's entry is done.
  if (journal_ && !appending_) journal_->end();
}

ChangeJournal* IndexSet::journal() {
  if (tags_.empty() || t_.mode() != OpenMode::Shared) return nullptr;
  if (!journal_) journal_ = std::make_unique<ChangeJournal>(t_.path(), t_.record_length());
  return journal_.get();
}

void IndexSet::settle_record() {
  if (pending_recno_ == 0) return;
  const uint32_t recno = pending_recno_;
  pending_recno_ = 0;
  apply_change(recno, {}, pending_raw_);
  if (run_bytes_ >= kRunBytes) enter_runs();
  if (appending_) {
    appending_ = false;
    journal_->end();
  }
}

void IndexSet::settle() {
  settle_record();
  enter_runs();
}

void IndexSet::add_to_run(size_t tag, const std::string& key, uint32_t recno) {
  if (runs_.size() < tags_.size()) runs_.resize(tags_.size());
  if (run_bytes_ == 0) {
    // The file is marked before the first key waits, as for a change held in memory.
    cdx::CdxFile::Batch mark(*file_, true);
  }
  Run& r = runs_[tag];
  const size_t len = static_cast<size_t>(tags_[tag].tag->key_len());
  const size_t n = std::min(key.size(), len);
  r.keys.append(key, 0, n);
  r.keys.append(len - n, cdx::fill_byte(tags_[tag].kind));
  r.recs.push_back(recno);
  run_bytes_ += len + sizeof(uint32_t);
}

// Sorted by eight bytes of the key as one number, from the first byte where
// the run's keys differ, the rest of the key only where those are equal,
// and then by append position, so equal keys stay in record order (records
// were appended in ascending order).
void sort_run(const unsigned char* keys, size_t len, size_t count, std::vector<uint32_t>& out) {
  out.resize(count);
  if (count <= 1) {  // a seek after each append enters its key alone
    if (count == 1) out[0] = 0;
    return;
  }
  // Keys that grow with the records (numbers, dates, codes given in turn)
  // come in order already: they keep it.
  size_t in_order = 1;
  while (in_order < count &&
         std::memcmp(keys + (in_order - 1) * len, keys + in_order * len, len) <= 0)
    ++in_order;
  if (in_order == count) {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint32_t>(i);
    return;
  }
  struct Item {
    uint64_t head;
    uint32_t at;
  };
  size_t same = len;  // bytes every key of the run shares with the first
  for (size_t i = 1; i < count && same; ++i) {
    const unsigned char* k = keys + i * len;
    size_t j = 0;
    while (j < same && k[j] == keys[j]) ++j;
    same = j;
  }
  const size_t from = std::min(same, len - std::min<size_t>(len, 8));
  const size_t rest = from + 8;  // compared bytewise only past the head
  std::vector<Item> order(count), spare(count);
  // The heads go by a stable radix sort, a byte a pass from the lowest,
  // passing over bytes every head shares; equal heads keep append order.
  uint32_t counts[8][256] = {};
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t h = 0;
    const unsigned char* k = keys + size_t{i} * len + from;
    for (size_t j = 0; j < 8; ++j) h = h << 8 | (from + j < len ? k[j] : 0);
    order[i] = {h, i};
    for (int b = 0; b < 8; ++b) ++counts[b][(h >> (8 * b)) & 0xFF];
  }
  for (int b = 0; b < 8; ++b) {
    uint32_t* c = counts[b];
    if (c[(order[0].head >> (8 * b)) & 0xFF] == count) continue;
    uint32_t sum = 0;
    for (int d = 0; d < 256; ++d) sum += std::exchange(c[d], sum);
    for (const Item& it : order) spare[c[(it.head >> (8 * b)) & 0xFF]++] = it;
    order.swap(spare);
  }
  // Equal heads are told apart by the rest of the key, then append order.
  if (len > rest) {
    auto by_rest = [&](const Item& x, const Item& y) {
      if (int c = std::memcmp(keys + size_t{x.at} * len + rest, keys + size_t{y.at} * len + rest,
                              len - rest))
        return c < 0;
      return x.at < y.at;
    };
    for (size_t a = 0; a < count;) {
      size_t b = a + 1;
      while (b < count && order[b].head == order[a].head) ++b;
      if (b - a > 1)
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(a),
                  order.begin() + static_cast<std::ptrdiff_t>(b), by_rest);
      a = b;
    }
  }
  for (size_t i = 0; i < count; ++i) out[i] = order[i].at;
}

void IndexSet::enter_runs() {
  if (run_bytes_ == 0) return;
  for (size_t t = 0; t < runs_.size() && t < tags_.size(); ++t) enter_run(t);
  run_bytes_ = 0;
}

void IndexSet::enter_waiting(size_t t) {
  settle_record();
  if (run_bytes_ != 0 && t < runs_.size()) enter_run(t);
}

void IndexSet::enter_run(size_t t) {
  Run& r = runs_[t];
  if (r.recs.empty()) return;
  cdx::Tag& tag = *tags_[t].tag;
  const size_t waiting = r.recs.size() * (static_cast<size_t>(tag.key_len()) + sizeof(uint32_t));
  run_bytes_ -= std::min(run_bytes_, waiting);
  std::vector<uint32_t>& order = run_order_;
  std::string& keys = run_keys_;
  std::vector<uint32_t>& recs = run_recs_;
  const size_t len = static_cast<size_t>(tag.key_len());
  const auto* kb = reinterpret_cast<const unsigned char*>(r.keys.data());
  sort_run(kb, len, r.recs.size(), order);
  if (tags_[t].descending) std::reverse(order.begin(), order.end());
  keys.resize(order.size() * len);
  recs.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    std::memcpy(keys.data() + i * len, kb + size_t{order[i]} * len, len);
    recs[i] = r.recs[order[i]];
  }
  r.keys.clear();
  r.recs.clear();
  // In slices, so that the nodes one session holds stay within the caches.
  constexpr size_t kSlice = 4096;
  for (size_t at = 0; at < recs.size(); at += kSlice) {
    cdx::TagSession s(tag, true, "INSERT");
    if (!s.ok() || !tag.tree().insert_run(reinterpret_cast<const uint8_t*>(keys.data()) + at * len,
                                          recs.data() + at, std::min(kSlice, recs.size() - at)))
      break;
  }
}

void IndexSet::apply_change(uint32_t recno, std::string_view before, std::string_view after) {
  bool cached = !before.empty() && recno == last_recno_ && before == last_raw_ &&
                last_keys_.size() == tags_.size();
  // A change outside every key and FOR clause needs no index session, so it
  // neither waits for the index lock nor keeps others waiting.
  if (!before.empty() && no_tag_touched(recno, before, after)) {
    if (cached)
      copy_record(last_raw_, after);
    else
      last_recno_ = 0;
    return;
  }
  if (!held_back_) records_first();
  std::optional<cdx::CdxFile::Batch> batch;
  if (file_) {
    batch.emplace(*file_, true);
    if (!batch->ok()) return;
  }
  std::vector<std::unique_ptr<cdx::IdxFile::Batch>> idx_batches;
  for (auto& f : idx_) idx_batches.push_back(std::make_unique<cdx::IdxFile::Batch>(*f, true));
  // The previous record's key buffers are reused, so keys are not allocated per record.
  std::vector<std::optional<std::string>>& keys = spare_keys_;
  keys.resize(tags_.size());
  // Runs hold the structural tags' keys of an exclusive table; a unique tag
  // must see its earlier keys at each insert, and the .IDX files carry no
  // mark of changes held in memory.
  const bool runs = file_ && t_.mode() == OpenMode::Exclusive;
  // An append holding the bytes of the record changed last where a key is
  // made of the record's bytes alone (no FOR clause) has that record's key:
  // the lines of a document share much.
  const bool like_last = before.empty() && last_recno_ != 0 && last_keys_.size() == tags_.size() &&
                         last_raw_.size() == after.size();
  for (size_t i = 0; i < tags_.size(); ++i) {
    TagBinding& b = tags_[i];
    std::optional<std::string> old_key;
    if (!before.empty()) {
      if (cached) {
        old_key = std::move(last_keys_[i]);  // last_keys_ takes this record's keys below
      } else if (!touches(b, before, after)) {
        keys[i].reset();
        continue;  // entry unchanged; key unknown
      } else {
        old_key = compute_key(b, before, recno);
      }
    }
    if (cached && !touches(b, before, after)) {
      keys[i] = std::move(old_key);
      continue;
    }
    std::optional<std::string>& new_key = keys[i];
    if (like_last && b.direct && !b.filter && last_keys_[i] && !touches(b, last_raw_, after))
      new_key = last_keys_[i];
    else
      compute_key_into(b, after, recno, new_key);
    if (old_key && new_key) {
      if (*old_key != *new_key) b.tag->replace(*old_key, *new_key, recno);
    } else if (old_key) {
      b.tag->remove(*old_key, recno);
    } else if (new_key) {
      if (runs && i >= idx_.size() && !b.tag->info().unique)
        add_to_run(i, *new_key, recno);
      else
        b.tag->insert(*new_key, recno);
    }
  }
  // Entries left alone without computing their keys leave the keys unknown.
  if (before.empty() || cached) {
    last_recno_ = recno;
    // A waiting append's record is not wanted there any more: taken, not copied.
    if (after.data() == pending_raw_.data() && after.size() == pending_raw_.size())
      last_raw_.swap(pending_raw_);
    else
      copy_record(last_raw_, after);
    last_keys_.swap(keys);
  } else {
    last_recno_ = 0;
  }
}

bool IndexSet::ensure_file() {
  if (file_) return true;
  cdx::IndexOptions o;
  o.exclusive = true;
  o.code_page = t_.code_page();
  file_ = cdx::CdxFile::create(cdx_path(), cx_.errors(), o);
  if (!file_) return false;
  t_.set_cdx_flag(true);
  return true;
}

bool IndexSet::create_tag(const std::string& name, const std::string& key_expr,
                          const std::string& for_expr, bool descending, bool unique) {
  if (t_.mode() != OpenMode::Exclusive) {
    cx_.errors().raise(err::kAccessDenied,
                       "Do utworzenia indeksu potrzebny jest wyłączny dostęp do tabeli.",
                       "INDEX ON " + key_expr + " TAG " + name);
    return false;
  }
  TagBinding probe_b;
  cdx::TagSpec spec;
  if (!probe(key_expr, for_expr, probe_b, spec)) return false;
  if (!ensure_file()) return false;
  spec.name = text::upper_ascii(name);
  spec.descending = descending;
  spec.unique = unique;
  cdx::KeyList keys(probe_b.key_len, cdx::fill_byte(spec.kind));
  if (!gather(probe_b, keys)) return false;
  if (!file_->add_tag(spec, keys)) return false;
  return bind_all();
}

// Works out a new key's kind and length from a blank record.
bool IndexSet::probe(const std::string& key_expr, const std::string& for_expr, TagBinding& b,
                     cdx::TagSpec& spec) {
  b.key = expr::Expression::compile(key_expr, cx_.errors());
  if (!b.key) return false;
  if (!for_expr.empty()) {
    b.filter = expr::Expression::compile(for_expr, cx_.errors());
    if (!b.filter) return false;
  }
  std::string blank = blank_record();
  env_.set_record(blank, 0);
  Value v;
  if (!b.key->evaluate(env_, v)) return false;
  spec.key_expr = key_expr;
  spec.for_expr = for_expr;
  spec.kind = cdx::KeyKind::Character;
  if (v.is_number())
    spec.kind = cdx::KeyKind::Numeric;
  else if (v.is_date())
    spec.kind = cdx::KeyKind::Date;
  else if (v.is_datetime())
    spec.kind = cdx::KeyKind::DateTime;
  else if (v.is_logical())
    spec.kind = cdx::KeyKind::Logical;
  if (spec.kind == cdx::KeyKind::Numeric) {
    int i = t_.field_index(key_expr);
    if (i >= 0 && t_.fields()[i].type == 'I') spec.kind = cdx::KeyKind::Integer;
  }
  if (spec.kind == cdx::KeyKind::Character) {
    spec.key_len = static_cast<int>(text::from_utf8(v.text(), t_.code_page()).size());
    if (spec.key_len < 1 || spec.key_len > kMaxKeyLen) {
      cx_.errors().raise(err::kBadArgument, "Nieprawidłowa długość klucza indeksu.",
                         "INDEX ON " + key_expr);
      return false;
    }
  }
  b.kind = spec.kind;
  b.key_len =
      spec.kind == cdx::KeyKind::Character ? spec.key_len : cdx::fixed_key_length(spec.kind);
  return true;
}

bool IndexSet::drop_tag(std::string_view name) {
  settle();
  if (!file_ || !file_->drop_tag(name)) return false;
  if (file_->tags().empty()) return drop_all();
  return bind_all();
}

bool IndexSet::drop_all() {
  settle();
  if (!file_) return true;
  std::filesystem::path p = file_->path();
  file_.reset();
  tags_.resize(idx_.size());
  last_recno_ = 0;
  std::error_code ec;
  std::filesystem::remove(p, ec);
  t_.set_cdx_flag(false);
  return true;
}

void IndexSet::table_rewritten() {
  pending_recno_ = 0;  // the rebuild reads every record there is now
  if (appending_) {
    appending_ = false;
    journal_->end();
  }
  runs_.clear();
  run_bytes_ = 0;
  if (empty_in_place_ && t_.record_count() == 0 && empty_tags()) return;
  reindex();
}

// Every tag rebuilt from no keys where it lies; the bindings stay.
bool IndexSet::empty_tags() {
  for (size_t i = 0; i < idx_.size(); ++i)
    if (!idx_[i]->rebuild(cdx::KeyList(tags_[i].key_len, cdx::fill_byte(tags_[i].kind))))
      return false;
  last_recno_ = 0;
  return !file_ || file_->empty_tags();
}

void IndexSet::file_lock_changed(bool held) {
  if (!held) write_held_back();
  table_locked_ = held;
  pass_lock_state();
}

void IndexSet::hold_reads(bool on) {
  if (file_) file_->hold_reads(on);
  for (auto& f : idx_) f->hold_reads(on);
}

void IndexSet::pass_lock_state() {
  if (file_) file_->set_table_locked(table_locked_);
  for (auto& f : idx_) f->set_table_locked(table_locked_);
}

bool IndexSet::flush() {
  records_first();
  settle();
  bool ok = !file_ || file_->flush();
  for (auto& f : idx_) ok = f->flush() && ok;
  return ok;
}

// --- TagOrder

TagOrder::TagOrder(IndexSet& set, Table& t, int number) : set_(set), t_(t), number_(number) {
  is_tag_ = true;
}

std::string TagOrder::name() const {
  TagBinding* b = const_cast<IndexSet&>(set_).tag(number_);
  return b ? b->name : std::string();
}

cdx::Cursor& TagOrder::fresh_cursor(TagBinding& b) {
  cur_.emplace(*b.tag);
  cur_tag_ = b.tag;
  return *cur_;
}

uint32_t TagOrder::first() {
  TagBinding* b = binding();
  if (!b) return 0;
  return fresh_cursor(*b).first() ? cur_->recno() : 0;
}

uint32_t TagOrder::last() {
  TagBinding* b = binding();
  if (!b) return 0;
  return fresh_cursor(*b).last() ? cur_->recno() : 0;
}

bool TagOrder::reposition(uint32_t recno, bool& exact) {
  exact = false;
  TagBinding* b = binding();
  if (!b) return false;
  if (!cur_ || cur_tag_ != b->tag) fresh_cursor(*b);
  if (cur_->valid() && cur_->recno() == recno) {
    exact = true;
    return true;
  }
  if (t_.recno() != recno && !t_.read(recno)) return false;
  auto key = set_.key_of(*b, t_.raw(), recno);
  if (!key) {
    // The record is not in the tag (left out by its FOR clause): nothing to start from.
    return false;
  }
  bool on = cur_->seek(*key, recno);
  exact = on && cur_->recno() == recno;
  return true;
}

uint32_t TagOrder::next(uint32_t recno) {
  bool exact;
  if (!reposition(recno, exact)) return 0;
  if (exact && !cur_->next()) return 0;
  if (!cur_->valid()) return 0;
  if (cur_->ahead()) t_.prefetch(cur_->ahead());
  return cur_->recno();
}

uint32_t TagOrder::prev(uint32_t recno) {
  bool exact;
  if (!reposition(recno, exact)) return 0;
  if (!cur_->prev()) return 0;
  if (cur_->ahead()) t_.prefetch(cur_->ahead());
  return cur_->recno();
}

uint32_t TagOrder::seek(std::string_view key, bool& exact_hit) {
  exact_hit = false;
  TagBinding* b = binding();
  if (!b) return 0;
  // A seek starts from the root: the cursor is kept only for its buffers.
  if (!cur_ || cur_tag_ != b->tag) fresh_cursor(*b);
  if (!cur_->seek(key)) return 0;
  exact_hit = cur_->key().substr(0, key.size()) == key;
  return cur_->recno();
}

uint32_t TagOrder::next_with_prefix(std::string_view key) {
  if (!cur_ || !cur_->next()) return 0;
  if (cur_->key().substr(0, key.size()) != key) return 0;
  if (cur_->ahead()) t_.prefetch(cur_->ahead());
  return cur_->recno();
}

}  // namespace qel::store
