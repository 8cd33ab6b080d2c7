#include "platform/store/session.h"
#include "platform/store/session_writes.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/store/cdx/tag.h"
#include "platform/store/dbf_table.h"
#include "platform/store/paths.h"
#include "platform/store/store_errors.h"
#include "platform/text/ascii_case.h"

namespace qel::store {

namespace {

Value blank_value(const FieldDef& f) {
  switch (f.type) {
    case 'C':
      return Value(std::string(static_cast<size_t>(f.len), ' '));
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
      return Value(0.0, f.dec);
    case 'I':
      return Value(0);
    case 'D':
      return Value(Date());
    case 'T':
      return Value(DateTime());
    case 'L':
      return Value(false);
    default:
      return Value(std::string());
  }
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

namespace {

// The index steps of one move after its first (over hidden records, SKIP n)
// share one session of the tag's file: one lock and one check of the file,
// not one a step. Other stations' writes wait for the move; what they see
// once the lock goes is the same. Under a hold the steps share one already.
using MoreSteps = std::optional<cdx::TagSession>;

// False when the session could not be had (reported).
bool more_steps(WorkArea& wa, bool held, MoreSteps& steps) {
  if (held || steps || !wa.order) return true;
  TagOrder* o = wa.tag_order();
  TagBinding* b = o ? o->binding() : nullptr;
  if (!b || !b->tag) return true;
  steps.emplace(*b->tag, false, "SKIP");
  return steps->ok();
}

uint64_t next_layout() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

Session::Session(Context& cx) : cx_(cx), layout_(next_layout()) {}

Session::~Session() {
  while (covered_ > 0) cover_changes(false);
  close_all();
}

Session& attach_session(Context& cx) {
  cx.session = std::make_shared<Session>(cx);
  return *cx.session;
}

// --- work areas

bool Session::select(int area) {
  if (area == 0) area = lowest_free();
  if (area < 1 || area > kMaxAreas) {
    errors().raise(err::kBadWorkArea, {}, "SELECT " + std::to_string(area));
    return false;
  }
  current_ = area;
  return true;
}

bool Session::select(std::string_view alias) {
  int n = area_of(alias);
  if (n == 0) {
    errors().raise(err::kAliasNotFound, "Nie znaleziono aliasu " + text::upper_ascii(alias) + ".",
                   "SELECT " + std::string(alias));
    return false;
  }
  current_ = n;
  return true;
}

int Session::area_of(std::string_view alias) const {
  const WorkArea* wa = named(alias);
  return wa ? wa->number : 0;
}

// Statements name one alias many times in a row, code naming several aliases
// a row alternates: each is remembered with the area it names until a table
// is opened or closed, which spares the search and the lookup by number.
WorkArea* Session::named(std::string_view alias) const {
  if (last_named_.layout == layout_ && text::equal_ignoring_case(last_named_.wa->alias, alias))
    return last_named_.wa;
  Found& f = named_[NameCache<64>::slot(alias)];
  if (f.layout == layout_ && text::equal_ignoring_case(f.wa->alias, alias))
    return (last_named_ = f).wa;
  // Procedures ask row after row whether a table is open that is not: an
  // alias found nowhere stays so until a table is opened or closed.
  Missing& m = missing_[NameCache<kMissingSlots>::slot(alias)];
  if (m.layout == layout_ && text::equal_ignoring_case(m.alias, alias)) return nullptr;
  for (auto& [n, wa] : areas_)
    if (text::equal_ignoring_case(wa->alias, alias)) {
      f = {layout_, wa.get()};
      return (last_named_ = f).wa;
    }
  m.layout = layout_;
  m.alias.assign(alias);
  return nullptr;
}

int Session::lowest_free() const {
  int n = 1;
  for (auto& [k, wa] : areas_) {
    if (k != n) break;
    ++n;
  }
  return n;
}

WorkArea* Session::area(int n) {
  Found& f = numbered_[static_cast<size_t>(n) & (numbered_.size() - 1)];
  if (f.layout != layout_ || f.wa->number != n) {
    auto it = areas_.find(n);
    if (it == areas_.end()) return nullptr;
    f = {layout_, it->second.get()};
  }
  join(*f.wa);
  return f.wa;
}

WorkArea* Session::area(std::string_view alias) {
  if (alias.empty()) return area(current_);
  WorkArea* wa = named(alias);
  if (wa) join(*wa);
  return wa;
}

std::vector<int> Session::used_areas() const {
  std::vector<int> out;
  for (auto& [n, wa] : areas_) out.push_back(n);
  return out;
}

void Session::hold_reads(bool on) {
  read_holds_ += on ? 1 : -1;
  if (read_holds_ < 0) read_holds_ = 0;
  // Only the outermost hold starts and ends it.
  if (on ? read_holds_ != 1 : read_holds_ != 0) return;
  if (on) {
    held_errors_.emplace(errors());
    hold_now_ = ++holds_;
    return;
  }
  // Of the open areas (30-60 in a program) a hold reads a few: only those let go.
  const bool once = once_hold_ == hold_now_;
  hold_now_ = once_hold_ = 0;
  for (WorkArea* wa : joined_) {
    wa->held_in = 0;
    if (once) wa->table->read_once(false);
    wa->table->hold_reads(false);
    if (wa->indexes) wa->indexes->hold_reads(false);
  }
  joined_.clear();
  held_errors_.reset();
}

void Session::cover_changes(bool on) {
  if (!on && covered_ == 0) return;
  covered_ += on ? 1 : -1;
  cover_pending(on);
}

void Session::hold_reads_once() {
  if (read_holds_ != 1 || once_hold_ == hold_now_) return;
  once_hold_ = hold_now_;
  for (WorkArea* wa : joined_) wa->table->read_once(true);
}

void Session::join_hold(WorkArea& wa) {
  if (hold_now_ == 0) return;
  wa.held_in = hold_now_;
  joined_.push_back(&wa);
  wa.table->hold_reads(true);
  if (once_hold_ == hold_now_) wa.table->read_once(true);
  if (wa.indexes) wa.indexes->hold_reads(true);
}

void Session::made_indexes(WorkArea& wa) {
  wa.indexes->follow_holds(*this, wa);
  // Made inside a hold the area had joined: its reads are held from now on.
  if (hold_now_ != 0 && wa.held_in == hold_now_) wa.indexes->hold_reads(true);
}

WorkArea* Session::need(std::string_view alias) {
  WorkArea* wa = area(alias);
  if (!wa) {
    if (alias.empty())
      errors().raise(err::kNoTable, {});
    else
      errors().raise(err::kAliasNotFound,
                     "Nie znaleziono aliasu " + text::upper_ascii(alias) + ".");
  }
  return wa;
}

// --- opening and closing

std::string Session::default_alias(const std::filesystem::path& file) {
  return text::upper_ascii(file.stem().string());
}

std::filesystem::path Session::resolve_table_path(const std::filesystem::path& file) const {
  std::filesystem::path p = native_path(cx_.data_dir(), file.string());
  return find_case_insensitive(with_default_ext(p, ".dbf"));
}

bool Session::use(const std::filesystem::path& file, const UseOptions& opts) {
  std::filesystem::path p = resolve_table_path(file);
  std::string alias = text::upper_ascii(opts.alias.empty() ? default_alias(p) : opts.alias);
  int target = opts.area == 0 ? current_ : opts.area < 0 ? lowest_free() : opts.area;
  if (target < 1 || target > kMaxAreas) {
    errors().raise(err::kBadWorkArea, {}, "USE " + file.string());
    return false;
  }
  for (auto& [n, wa] : areas_) {
    if (n == target) continue;
    if (!opts.again && same_file(wa->table->path(), p)) {
      errors().raise(err::kFileInUse, "Plik '" + p.filename().string() + "' jest używany.",
                     "USE " + file.string());
      return false;
    }
    if (wa->alias == alias) {
      errors().raise(err::kAliasInUse, "Alias " + alias + " jest już używany.",
                     "USE " + file.string());
      return false;
    }
  }
  close(target);
  OpenOptions oo;
  oo.check_header = opts.check_header;
  oo.clock = &cx_.clock();
  OpenMode mode = opts.again ? OpenMode::Shared : opts.mode;
  auto table = Table::open(p, mode, errors(), oo);
  if (!table) return false;
  auto wa = std::make_unique<WorkArea>();
  wa->number = target;
  wa->opening = ++openings_;
  wa->alias = alias;
  wa->table = std::move(table);
  wa->physical = std::make_unique<PhysicalOrder>(*wa->table);
  if (wa->table->table_flags() & 0x01) {
    wa->indexes = std::make_unique<IndexSet>(cx_, *wa->table, alias);
    if (wa->indexes->open_structural())
      wa->table->set_observer(wa->indexes.get());
    else
      wa->indexes.reset();
  }
  WorkArea& ref = *wa;
  ++closings_;  // whatever was open there goes
  areas_[target] = std::move(wa);
  if (ref.indexes) made_indexes(ref);  // where the area stays
  layout_ = next_layout();
  current_ = target;
  if (ref.indexes) recover_changes(ref);
  if (!opts.idx_files.empty()) {
    if (!ref.indexes) {
      ref.indexes = std::make_unique<IndexSet>(cx_, *ref.table, alias);
      made_indexes(ref);
    }
    for (const auto& f : opts.idx_files)
      ref.indexes->open_idx(native_path(cx_.data_dir(), f.string()));
    if (ref.indexes->has_file()) {
      ref.table->set_observer(ref.indexes.get());
      if (ref.indexes->count() > 0) set_order(ref, 1);
    } else {
      ref.indexes.reset();
    }
  }
  go_top(alias);
  return true;
}

bool Session::create(const std::filesystem::path& file, const Structure& fields,
                     const std::string& alias, const CreateOptions& copts) {
  std::filesystem::path p = with_default_ext(native_path(cx_.data_dir(), file.string()), ".dbf");
  close(current_);
  CreateOptions co = copts;
  if (!co.clock) co.clock = &cx_.clock();
  auto t = Table::create(p, fields, errors(), co);
  if (!t) return false;
  t.reset();
  UseOptions uo;
  uo.alias = alias;
  uo.mode = OpenMode::Exclusive;
  return use(p, uo);
}

bool Session::create_cursor(const std::string& alias, const Structure& fields) {
  static std::atomic<int> seq{0};
  std::filesystem::path p =
      std::filesystem::temp_directory_path() /
      ("qel_" + std::to_string(::getpid()) + "_" + std::to_string(++seq) + ".dbf");
  CreateOptions co;
  if (!create(p, fields, alias, co)) return false;
  cur()->temporary = true;
  cur()->table->set_private(true);
  return true;
}

void Session::close(int n) {
  auto it = areas_.find(n);
  if (it == areas_.end()) return;
  std::filesystem::path p = it->second->table->path();
  bool temp = it->second->temporary;
  // A waiting append goes out while its tags still hear of it.
  it->second->table->write_waiting_append();
  it->second->table->set_observer(nullptr);
  it->second->order.reset();
  it->second->indexes.reset();
  if (it->second->held_in != 0) std::erase(joined_, it->second.get());
  ++closings_;
  layout_ = next_layout();
  areas_.erase(it);
  if (temp) remove_table_files(p);
}

void Session::close_all() {
  while (!areas_.empty()) close(areas_.begin()->first);
  current_ = 1;
}

// --- record pointer

bool Session::visible(WorkArea& wa) {
  join(wa);
  if (deleted_hidden && wa.table->deleted()) return false;
  if (const RecordTest* f = wa.byte_filter.get(); f && f->table == wa.table.get()) {
    const std::string_view rec = wa.table->raw();
    if (rec.size() >= wa.table->record_length()) return f->test(rec.data(), exact);
  }
  if (wa.filter) {
    int keep = current_;
    current_ = wa.number;  // the filter reads this area's fields
    bool ok = wa.filter();
    current_ = keep;
    return ok;
  }
  return true;
}

void Session::set_eof(WorkArea& wa) {
  wa.eof = true;
  wa.table->read(0);
}

WorkArea* Session::still_open(int number, uint64_t opening) {
  WorkArea* wa = area(number);
  return wa && wa->opening == opening ? wa : nullptr;
}

// Going forward in physical order under a byte filter, the records held in
// memory are tested where they lie: the first from `recno` on that may be
// visible, or that is not held, or the last. Nothing is loaded or reported.
uint32_t Session::pass_hidden(WorkArea& wa, uint32_t recno) {
  const RecordTest* f = wa.byte_filter.get();
  Table& t = *wa.table;
  if (!f || f->table != &t || wa.order) return recno;
  const bool hide_deleted = deleted_hidden;
  const bool exact_on = exact;
  const int at = f->reject_at;
  const char unless = f->reject_unless;
  const uint32_t len = t.record_length();
  for (const uint32_t last = t.record_count(); recno < last;) {
    uint32_t n = 0;
    const char* rec = t.in_memory_run(recno, n);
    if (!rec) break;
    const size_t ahead = static_cast<size_t>(len) * 16;
    for (n = std::min(n, last - recno); n != 0; --n, ++recno, rec += len) {
      if (at >= 0) {
        // The filter's byte first: most records fail on it, and the
        // deletion mark lies in another cache line.
        const char* b = rec + at;
        uint32_t k = n;
        for (; k != 0 && *b != unless; --k, b += len) __builtin_prefetch(b + ahead);
        recno += n - k;
        rec = b - at;
        if ((n = k) == 0) break;
      }
      if (hide_deleted && rec[0] == '*') continue;
      if (f->test(rec, exact_on)) return recno;
    }
  }
  return recno;
}

// Moves to `recno` or, when it is hidden, on in the given direction. Failed:
// an error was reported on the way; its handler may have closed the area,
// so the caller touches `wa` only after still_open().
Session::Step Session::position(WorkArea& wa, uint32_t recno, bool forward) {
  int before = errors().count();
  join(wa);
  RecordOrder& seq = wa.sequence();
  MoreSteps steps;
  while (recno != 0) {
    if (forward) recno = pass_hidden(wa, recno);
    bool shown = wa.table->read(recno) && visible(wa);
    if (errors().count() != before) return Step::Failed;
    if (shown) return Step::Found;
    if (!more_steps(wa, hold_now_ != 0, steps)) return Step::Failed;
    recno = forward ? seq.next(recno) : seq.prev(recno);
    if (errors().count() != before) return Step::Failed;
  }
  return Step::None;
}

// A move that failed: EOF when the area is still there, false either way.
bool Session::lost(int number, uint64_t opening) {
  if (WorkArea* wa = still_open(number, opening)) set_eof(*wa);
  return false;
}

bool Session::go_top(std::string_view alias) {
  return go_end(alias, true);
}

bool Session::go_bottom(std::string_view alias) {
  return go_end(alias, false);
}

bool Session::go_end(std::string_view alias, bool top) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  if (!wa) return false;
  int number = wa->number;
  uint64_t opening = wa->opening;
  wa->bof = false;
  wa->eof = false;
  RecordOrder& seq = wa->sequence();
  Step at = position(*wa, top ? seq.first() : seq.last(), top);
  if (at == Step::Failed) return lost(number, opening);
  if (at == Step::None) {
    wa->bof = true;
    set_eof(*wa);
  }
  return true;
}

bool Session::go(uint32_t recno, std::string_view alias) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  return wa && go(*wa, recno);
}

bool Session::go(WorkArea& wa, uint32_t recno) {
  ErrorSink::Hold hold(errors());
  // The count never falls while the table is open shared (PACK and ZAP need
  // it alone): only a record past the count read last needs the file's.
  Table& t = *wa.table;
  if (recno < 1 || (recno > t.record_count() && recno > t.refresh()) || !t.read(recno)) {
    errors().raise(err::kRecordOutOfRange, {}, "GO " + std::to_string(recno));
    return false;
  }
  wa.bof = wa.eof = false;
  return true;
}

bool Session::skip(int64_t n, std::string_view alias) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  return wa && skip_in(wa, n);
}

bool Session::skip(WorkArea& wa, int64_t n) {
  ErrorSink::Hold hold(errors());
  return skip_in(&wa, n);
}

bool Session::skip_in(WorkArea* wa, int64_t n) {
  join(*wa);
  int number = wa->number;
  uint64_t opening = wa->opening;
  int before = errors().count();
  RecordOrder& seq = wa->sequence();
  MoreSteps steps;
  if (n > 0) {
    if (wa->eof) {
      errors().raise(err::kEndOfFile, {}, "SKIP");
      return false;
    }
    wa->bof = false;
    for (int64_t i = 0; i < n; ++i) {
      if (i > 0 && !more_steps(*wa, hold_now_ != 0, steps)) return lost(number, opening);
      uint32_t from = seq.next(wa->table->recno());
      Step at = errors().count() != before ? Step::Failed : position(*wa, from, true);
      if (at == Step::Failed) return lost(number, opening);
      if (at == Step::None) {
        set_eof(*wa);
        return true;
      }
    }
  } else if (n < 0) {
    if (wa->bof) {
      errors().raise(err::kBeginningOfFile, {}, "SKIP -1");
      return false;
    }
    for (int64_t i = 0; i < -n; ++i) {
      if (i > 0 && !more_steps(*wa, hold_now_ != 0, steps)) return lost(number, opening);
      uint32_t from = wa->eof ? seq.last() : seq.prev(wa->table->recno());
      uint32_t here = wa->eof ? 0 : wa->table->recno();
      wa->eof = false;
      Step at = errors().count() != before ? Step::Failed : position(*wa, from, false);
      if (at == Step::Failed) return lost(number, opening);
      if (at == Step::None) {
        // Before the first record: BOF, staying on the first visible one.
        wa->bof = true;
        if (here == 0 || !wa->table->read(here)) {
          at = position(*wa, seq.first(), true);
          if (at == Step::Failed) return lost(number, opening);
          if (at == Step::None) set_eof(*wa);
        }
        return true;
      }
    }
  }
  return true;
}

bool Session::eof(std::string_view alias) {
  WorkArea* wa = area(alias);
  return wa ? wa->eof : true;
}

bool Session::bof(std::string_view alias) {
  WorkArea* wa = area(alias);
  return wa ? wa->bof : true;
}

uint32_t Session::recno(std::string_view alias) {
  WorkArea* wa = area(alias);
  if (!wa) return 0;
  if (wa->eof) return wa->table->record_count() + 1;
  return wa->table->recno();
}

uint32_t Session::reccount(std::string_view alias) {
  WorkArea* wa = area(alias);
  return wa ? wa->table->refresh() : 0;
}

bool Session::deleted(std::string_view alias) {
  WorkArea* wa = area(alias);
  return wa && !wa->eof && wa->table->deleted();
}

bool Session::refresh_record(std::string_view alias) {
  WorkArea* wa = need(alias);
  return wa && refresh_record(*wa);
}

bool Session::refresh_record(WorkArea& wa) {
  return wa.eof || wa.table->read(wa.table->recno());
}

// --- fields

std::optional<Value> Session::field(std::string_view alias, std::string_view name) {
  WorkArea* wa = area(alias);
  if (!wa) return std::nullopt;
  int i = wa->table->field_index(name);
  if (i < 0) return std::nullopt;
  if (wa->eof || wa->table->recno() == 0) return blank_value(wa->table->fields()[i]);
  return wa->table->get(i);
}

bool Session::replace(std::string_view alias,
                      const std::vector<std::pair<std::string, Value>>& values) {
  ErrorSink::Hold hold(errors());  // the handler acts once the change is over
  WorkArea* wa = need(alias);
  if (!wa) return false;
  std::vector<std::pair<int, Value>> assign;
  assign.reserve(values.size());
  for (auto& [name, v] : values) {
    int i = wa->table->field_index(name);
    if (i < 0) {
      errors().raise(err::kVariableNotFound, "Nie znaleziono pola " + text::upper_ascii(name) + ".",
                     "REPLACE " + name);
      return false;
    }
    assign.emplace_back(i, v);
  }
  return replace_at(*wa, assign);
}

bool Session::replace_at(WorkArea& wa, const std::vector<std::pair<int, Value>>& assign) {
  ErrorSink::Hold hold(errors());  // the handler acts once the change is over
  if (wa.eof || wa.table->recno() == 0) return false;
  if (!begin_change(wa)) return false;
  bool ok = wa.table->replace(assign);
  return end_change(wa, ok) && ok;
}

bool Session::append_blank(std::string_view alias) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  if (!wa) return false;
  if (!wa->table->append_blank()) return false;
  wa->eof = wa->bof = false;
  return !on_append || on_append(*wa, wa->table->recno());
}

namespace {
// The record an append is made in, kept from call to call; while in use
// an append the watcher makes gets one of its own.
thread_local std::string whole_record;
thread_local bool whole_record_taken = false;
struct TakeWholeRecord {
  std::string own;
  std::string& rec;
  const bool outer;
  TakeWholeRecord()
      : rec(whole_record_taken ? own : whole_record),
        outer(!std::exchange(whole_record_taken, true)) {}
  ~TakeWholeRecord() {
    if (outer) whole_record_taken = false;
  }
};
// The one being handed to on_append, and its table.
thread_local const Table* appending_to = nullptr;
thread_local std::string_view appending_record;
}  // namespace

std::string_view record_being_appended(const Table& t) {
  return appending_to == &t ? appending_record : std::string_view();
}

bool Session::append_with(WorkArea& wa, const std::vector<std::pair<int, Value>>& assign) {
  ErrorSink::Hold hold(errors());  // the handler acts once the record is in
  // Where the record's number is known before it is made, the record goes
  // out whole: the watcher is told of its number first, no blank record is
  // filled afterwards, its keys are entered once.
  DbfTable* t = wa.table->as_dbf();
  const uint32_t next = !t || !t->takes_whole_records() ? 0 : on_append ? t->next_own_append() : 1;
  if (next != 0) {
    TakeWholeRecord taken;
    std::string& rec = taken.rec;
    int made = -1;  // -1: not whole, the two steps below
    if (t->encode_whole(assign, rec)) {
      made = 0;
      bool told = true;
      if (on_append) {
        const Table* was_to = std::exchange(appending_to, t);
        const std::string_view was =
            std::exchange(appending_record, std::string_view(rec.data(), t->record_length()));
        told = on_append(wa, next);
        appending_to = was_to;
        appending_record = was;
      }
      if (told) {
        made = t->append_whole(rec.data()) ? 1 : 0;
        if (made || t->recno() != 0) wa.eof = wa.bof = false;
        join(wa);
      }
    }
    if (made >= 0) return made == 1;
  }
  if (!wa.table->append_blank()) return false;
  wa.eof = wa.bof = false;
  if (on_append && !on_append(wa, wa.table->recno())) return false;
  return replace_at(wa, assign);
}

bool Session::delete_record(std::string_view alias) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  if (!wa || wa->eof || !begin_change(*wa)) return false;
  bool ok = wa->table->set_deleted(true);
  return end_change(*wa, ok) && ok;
}

bool Session::recall(std::string_view alias) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  WorkArea* wa = need(alias);
  if (!wa || wa->eof || !begin_change(*wa)) return false;
  bool ok = wa->table->set_deleted(false);
  return end_change(*wa, ok) && ok;
}

bool Session::pack(std::string_view alias) {
  WorkArea* wa = need(alias);
  if (!wa || !wa->table->pack()) return false;
  return go_top(wa->alias);
}

bool Session::zap(std::string_view alias) {
  WorkArea* wa = need(alias);
  if (!wa) return false;
  // A cursor's tags are emptied where they are (nobody else reads them).
  if (wa->temporary && wa->indexes) wa->indexes->empty_in_place(true);
  const bool ok = wa->table->zap();
  if (wa->indexes) wa->indexes->empty_in_place(false);
  if (!ok) return false;
  return go_top(wa->alias);
}

namespace {
// Each file forced to disk, at once on a few threads: a sync waits for the
// disk, not for this process, and the disk takes several at a time.
void sync_files(const std::vector<std::pair<OsFile*, bool*>>& files) {
  constexpr size_t kSyncThreads = 4;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < files.size();)
      *files[i].second = files[i].first->sync();
  };
  std::vector<std::thread> helpers;
  const size_t n = std::min(files.size(), kSyncThreads);
  // A thread refused (the process at its limit) leaves its share to the rest.
  try {
    for (size_t k = 1; k < n; ++k) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& t : helpers) t.join();
}
}  // namespace

bool Session::flush() {
  return flush([](const WorkArea&) { return true; });
}

bool Session::flush(const std::function<bool(const WorkArea&)>& which) {
  bool ok = true;
  // Every table's writes first, on this thread; then their files forced
  // together; then each table told, in the order a flush one by one would
  // tell of a failure.
  std::vector<std::pair<DbfTable*, DbfTable::FlushSyncs>> forced;
  for (auto& [n, wa] : areas_) {
    if (!which(*wa)) continue;
    // A waiting append first, so that its keys are flushed with the others.
    ok = wa->table->write_waiting_append() && ok;
    // The index pages held in exclusive use go out too, not only at close.
    if (wa->indexes) ok = wa->indexes->flush() && ok;
    // A cursor's file is ours alone and goes when it is closed: written out,
    // never forced to disk.
    if (wa->temporary) {
      ok = wa->table->write_out() && ok;
      continue;
    }
    auto* t = dynamic_cast<DbfTable*>(wa->table.get());
    if (!t) {
      ok = wa->table->flush() && ok;
      continue;
    }
    DbfTable::FlushSyncs f;
    if (!t->flush_writes(f))
      ok = false;
    else if (f.needed)
      forced.emplace_back(t, f);
  }
  std::vector<std::pair<OsFile*, bool*>> files;
  for (auto& [t, f] : forced)
    for (size_t i = 0; i < f.files.size(); ++i)
      if (f.files[i]) files.emplace_back(f.files[i], &f.synced[i]);
  sync_files(files);
  for (auto& [t, f] : forced) ok = t->flush_synced(f) && ok;
  return ok;
}

void write_behind(Session& s, const std::vector<std::string>& aliases) {
  for (const std::string& a : aliases) {
    WorkArea* wa = s.area_of(a) != 0 ? s.area(a) : nullptr;
    if (!wa || wa->temporary) continue;
    auto* t = dynamic_cast<DbfTable*>(wa->table.get());
    DbfTable::FlushSyncs f;
    if (!t || !t->write_waiting_append() || !t->flush_writes(f)) continue;
    // Left unsynced: the FLUSH still forces these files.
    for (OsFile* file : f.files)
      if (file) file->write_behind();
  }
}

// --- locks

bool Session::rlock(std::string_view alias) {
  WorkArea* wa = need(alias);
  if (!wa || wa->eof) return false;
  return wa->table->lock_record(wa->table->recno());
}

bool Session::flock(std::string_view alias) {
  WorkArea* wa = need(alias);
  return wa && wa->table->lock_file();
}

namespace {
// Retries `attempt` until it succeeds, reports an error of its own (no use
// waiting then) or about `wait_ms` of pauses have passed (sleeping counts
// the time, so no clock is read). The pauses are
// short first, since a posting holds its locks for milliseconds.
enum class Waited { Locked, Failed, TimedOut };
Waited keep_trying(ErrorSink& errors, int wait_ms, const std::function<bool()>& attempt) {
  const int reported = errors.count();
  const long bound_us = wait_ms * 1000L;
  long waited_us = 0;
  for (int i = 0;; ++i) {
    if (attempt()) return Waited::Locked;
    if (errors.count() != reported) return Waited::Failed;
    if (waited_us >= bound_us) return Waited::TimedOut;
    const long pause_us = i < 100 ? 50 : 1000;
    usleep(static_cast<useconds_t>(pause_us));
    waited_us += pause_us;
  }
}
}  // namespace

bool Session::rlock_wait(std::string_view alias, int wait_ms) {
  WorkArea* wa = need(alias);
  if (!wa || wa->eof) return false;
  Table& t = *wa->table;
  const uint32_t rec = t.recno();
  const int bound = wait_ms < 0 ? lock_wait_ms : wait_ms;
  const Waited w = keep_trying(errors(), bound, [&] { return t.lock_record(rec); });
  if (w == Waited::TimedOut) report(errors(), err::kRecordLocked, t.path(), "RLOCK");
  return w == Waited::Locked;
}

bool Session::flock_wait(std::string_view alias, int wait_ms) {
  WorkArea* wa = need(alias);
  if (!wa) return false;
  Table& t = *wa->table;
  const int bound = wait_ms < 0 ? lock_wait_ms : wait_ms;
  const Waited w = keep_trying(errors(), bound, [&] { return t.lock_file(); });
  if (w == Waited::TimedOut) report(errors(), err::kTableLocked, t.path(), "FLOCK");
  return w == Waited::Locked;
}

bool Session::begin_change(WorkArea& wa) {
  join(wa);
  Table& t = *wa.table;
  const uint32_t rec = t.recno();
  wa.change_lock = 0;
  if (rec != 0 && !t.holds_record_lock(rec)) {
    const Waited w = keep_trying(errors(), lock_wait_ms, [&] { return t.lock_record(rec); });
    if (w == Waited::TimedOut) report(errors(), err::kRecordLocked, t.path(), "REPLACE");
    if (w != Waited::Locked) return false;
    wa.change_lock = rec;
  }
  if (wa.indexes) wa.indexes->changing(rec);
  if (!t.begin_change()) {
    end_change(wa, false);
    return false;
  }
  return true;
}

bool Session::end_change(WorkArea& wa, bool commit) {
  Table& t = *wa.table;
  // The journal entry of a change of keys is made and cleared by the index
  // set around the record's write (IndexSet::keys_ready, keys_in), where
  // the table hands it the record as it was and as it goes out.
  bool ok = t.end_change(commit);
  if (wa.change_lock != 0) t.unlock_record(wa.change_lock);
  wa.change_lock = 0;
  return ok;
}

// Changes whose station died between the record and its keys: each such
// record gets the keys of what it holds now.
void Session::recover_changes(WorkArea& wa) {
  ChangeJournal journal(wa.table->path(), wa.table->record_length());
  journal.recover([&](uint32_t recno, std::string_view before, std::string_view after) {
    repair_keys(wa, recno, before, after);
  });
}

namespace {
bool has_entry(TagBinding& b, const std::string& key, uint32_t recno) {
  cdx::Cursor c = b.tag->cursor();
  if (!c.seek(key, recno) || c.recno() != recno) return false;
  const size_t len = static_cast<size_t>(b.key_len);
  const char fill = cdx::fill_byte(b.kind);
  auto stored = [&](std::string_view k) {
    std::string s(k.substr(0, len));
    s.resize(len, fill);
    return s;
  };
  return stored(c.key()) == stored(key);
}
}  // namespace

void Session::repair_keys(WorkArea& wa, uint32_t recno, std::string_view before,
                          std::string_view after) {
  Table& t = *wa.table;
  if (!t.read(recno)) return;
  // A station may be changing the record now: its keys are right once it is done.
  const bool take = !t.holds_record_lock(recno);
  if (take &&
      keep_trying(errors(), lock_wait_ms, [&] { return t.lock_record(recno); }) != Waited::Locked)
    return;
  const std::string now(t.raw());
  for (int n = 1; n <= wa.indexes->count(); ++n) {
    TagBinding& b = *wa.indexes->tag(n);
    if (!b.tag) continue;
    const std::optional<std::string> key = wa.indexes->key_of(b, now, recno);
    for (std::string_view raw : {before, after}) {
      if (raw.empty()) continue;  // an append's entry
      std::optional<std::string> old = wa.indexes->key_of(b, raw, recno);
      if (old && old != key && has_entry(b, *old, recno)) b.tag->remove(*old, recno);
    }
    if (key && !has_entry(b, *key, recno)) b.tag->insert(*key, recno);
  }
  if (take) t.unlock_record(recno);
}

void Session::unlock(std::string_view alias) {
  if (WorkArea* wa = area(alias)) wa->table->unlock_all();
}

// --- order and filter

void Session::set_order(WorkArea& wa, std::unique_ptr<RecordOrder> order) {
  wa.order = std::move(order);
}

bool Session::set_order(WorkArea& wa, int number) {
  if (number == 0) {
    wa.order.reset();
    return true;
  }
  if (!wa.indexes || !wa.indexes->tag(number)) {
    errors().raise(err::kTagNotFound,
                   "Nie znaleziono znacznika indeksu nr " + std::to_string(number) + ".",
                   "SET ORDER TO " + std::to_string(number));
    return false;
  }
  wa.order = std::make_unique<TagOrder>(*wa.indexes, *wa.table, number);
  return true;
}

bool Session::set_order(WorkArea& wa, std::string_view tag) {
  int n = wa.indexes ? wa.indexes->number_of(tag) : 0;
  if (n == 0) {
    errors().raise(err::kTagNotFound,
                   "Nie znaleziono znacznika indeksu " + text::upper_ascii(tag) + ".",
                   "SET ORDER TO " + std::string(tag));
    return false;
  }
  return set_order(wa, n);
}

int Session::order_number(WorkArea& wa) {
  TagOrder* o = wa.tag_order();
  return o ? o->number() : 0;
}

bool Session::empty_meanwhile(WorkArea& wa) {
  return hold_now_ != 0 && wa.empty_in == hold_now_ && wa.table->change_count() == wa.empty_changes;
}

bool Session::seek(WorkArea& wa, const Value& key) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  join(wa);
  TagOrder* o = wa.tag_order();
  TagBinding* b = o ? o->binding() : nullptr;
  if (!b) {
    errors().raise(err::kNoOrder, {}, "SEEK");
    wa.found = false;
    return false;
  }
  int number = wa.number;
  uint64_t opening = wa.opening;
  int before = errors().count();
  // A reported failure (its handler may have closed the area) ends the seek.
  auto failed = [&] {
    if (errors().count() == before) return false;
    if (WorkArea* w = still_open(number, opening)) w->found = false;
    lost(number, opening);
    return true;
  };
  // A key that is not text finds nothing in a text tag: its text would be
  // empty, and an empty key matches the first record.
  if (b->kind == cdx::KeyKind::Character && !key.is_text()) {
    wa.found = false;
    set_eof(wa);
    return false;
  }
  // A table without records finds nothing: its count, read fresh where the
  // one known is 0 (once a hold), spares the index its lock (of the tables a
  // screen looks in, some are often empty).
  // Under a hold no other station writes it meanwhile; a handle of ours
  // that appends to it changes its count of changes.
  if (wa.table->record_count() == 0 && (empty_meanwhile(wa) || wa.table->refresh() == 0)) {
    if (hold_now_ != 0) wa.empty_in = hold_now_, wa.empty_changes = wa.table->change_count();
    wa.found = false;
    set_eof(wa);
    return false;
  }
  std::string k = wa.indexes->seek_key(*b, key);
  bool hit = false;
  uint32_t r = o->seek(k, hit);
  if (failed()) return false;
  wa.bof = wa.eof = false;
  // Hidden records (deleted, filtered) with the key do not count.
  MoreSteps steps;
  while (r != 0 && hit) {
    bool shown = wa.table->read(r) && visible(wa);
    if (failed()) return false;
    if (shown) {
      wa.found = true;
      return true;
    }
    if (!more_steps(wa, hold_now_ != 0, steps)) return failed(), false;
    r = o->next_with_prefix(k);
    if (failed()) return false;
    hit = r != 0;
  }
  wa.found = false;
  if (near) {
    // Not found: SET NEAR stands on the next greater visible key.
    bool ignored;
    if (!more_steps(wa, hold_now_ != 0, steps)) return failed(), false;
    uint32_t n = o->seek(k, ignored);
    if (failed()) return false;
    Step at = n != 0 ? position(wa, n, true) : Step::None;
    if (at == Step::Failed) return failed(), false;
    if (at == Step::Found) return false;
  }
  set_eof(wa);
  return false;
}

bool Session::index_on(WorkArea& wa, const std::string& tag, const std::string& key_expr,
                       const std::string& for_expr, bool descending) {
  if (!wa.indexes) {
    wa.indexes = std::make_unique<IndexSet>(cx_, *wa.table, wa.alias);
    made_indexes(wa);
  }
  if (!wa.indexes->create_tag(tag, key_expr, for_expr, descending)) {
    if (!wa.indexes->has_file()) wa.indexes.reset();
    return false;
  }
  wa.table->set_observer(wa.indexes.get());
  wa.order.reset();
  set_order(wa, wa.indexes->number_of(tag));
  return go_top(wa.alias);
}

bool Session::index_to(WorkArea& wa, const std::filesystem::path& idx, const std::string& key_expr,
                       const std::string& for_expr, bool descending) {
  if (!wa.indexes) {
    wa.indexes = std::make_unique<IndexSet>(cx_, *wa.table, wa.alias);
    made_indexes(wa);
  }
  if (!wa.indexes->create_idx(native_path(cx_.data_dir(), idx.string()), key_expr, for_expr,
                              descending)) {
    if (!wa.indexes->has_file()) wa.indexes.reset();
    return false;
  }
  wa.table->set_observer(wa.indexes.get());
  // The new file is the last of the single-tag files.
  int n = 0;
  for (int i = 1; i <= wa.indexes->count(); ++i)
    if (wa.indexes->tag(i)->name == text::upper_ascii(idx.stem().string())) n = i;
  set_order(wa, n ? n : 1);
  return go_top(wa.alias);
}

// Dropping or rebuilding tags rewrites the index under every other station's
// feet, so like building one it needs the table to itself.
bool Session::exclusive_for(WorkArea& wa, const std::string& statement) {
  if (wa.table->mode() == OpenMode::Exclusive) return true;
  errors().raise(err::kAccessDenied, "Do zmiany indeksu potrzebny jest wyłączny dostęp do tabeli.",
                 statement);
  return false;
}

bool Session::delete_tag(WorkArea& wa, const std::string& tag) {
  if (!exclusive_for(wa, tag.empty() ? "DELETE TAG ALL" : "DELETE TAG " + tag)) return false;
  if (!wa.indexes) {
    if (tag.empty()) return true;
    errors().raise(err::kTagNotFound,
                   "Nie znaleziono znacznika indeksu " + text::upper_ascii(tag) + ".",
                   "DELETE TAG " + tag);
    return false;
  }
  std::string current = wa.order ? wa.order->name() : std::string();
  wa.order.reset();
  bool ok = tag.empty() ? wa.indexes->drop_all() : wa.indexes->drop_tag(tag);
  if (!wa.indexes->has_file()) {
    wa.table->set_observer(nullptr);
    wa.indexes.reset();
  } else if (!current.empty() && wa.indexes->number_of(current)) {
    set_order(wa, current);
  }
  return ok;
}

bool Session::reindex(WorkArea& wa) {
  if (!wa.indexes) return true;
  if (!exclusive_for(wa, "REINDEX")) return false;
  int n = order_number(wa);
  wa.order.reset();
  bool ok = wa.indexes->reindex();
  if (n) set_order(wa, n);
  return ok && go_top(wa.alias);
}

void Session::set_filter(WorkArea& wa, std::function<bool()> pred, std::string text,
                         std::shared_ptr<const RecordTest> bytes) {
  wa.filter = std::move(pred);
  wa.filter_text = std::move(text);
  wa.byte_filter = wa.filter ? std::move(bytes) : nullptr;
}

void Session::scan(WorkArea& wa, const std::function<bool()>& fn) {
  ErrorSink::Hold hold(errors());  // the handler acts once the move is over
  int keep = current_;
  current_ = wa.number;
  int number = wa.number;
  uint64_t opening = wa.opening;
  std::string alias = wa.alias;
  bool ok = go_top(alias);
  // `fn` and the moves may report an error whose handler closes the area.
  // While no area has been closed the pointer held is still the area, which
  // spares a lookup twice a record.
  WorkArea* w = &wa;
  uint64_t closings = closings_;
  auto again = [&] {
    if (closings != closings_) {
      closings = closings_;
      if (w) w = still_open(number, opening);
    }
    return w;
  };
  while (ok && again() && !w->eof) {
    if (!fn()) break;
    if (!again()) break;
    ok = skip_in(w, 1);
  }
  current_ = keep;
}

}  // namespace qel::store
