#include "platform/store/dbf_table.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/change_journal.h"
#include "platform/store/lock_layout.h"
#include "platform/store/open_registry.h"
#include "platform/store/paths.h"
#include "platform/store/store_errors.h"
#include "platform/text/ascii_case.h"

namespace qel::store {

namespace {

// <table>.cdx (.dcx for a container) in whatever letter case it has.
std::filesystem::path structural_index_of(const std::filesystem::path& dbf) {
  const std::string ext = text::lower_ascii(dbf.extension().string());
  std::filesystem::path cdx = dbf;
  cdx.replace_extension(ext == ".dbc" ? ".dcx" : ".cdx");
  return find_case_insensitive(cdx);
}

// Numbers given to change counters, never twice in the process, so that a
// table opened again never shows a number it showed before a change.
std::atomic<uint64_t> change_numbers{0};

// One change counter per file, shared by its handles in this process.
std::shared_ptr<ChangeCell> change_cell(uint64_t dev, uint64_t ino) {
  static std::mutex m;
  static std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<ChangeCell>> cells;
  std::lock_guard<std::mutex> g(m);
  std::weak_ptr<ChangeCell>& w = cells[{dev, ino}];
  std::shared_ptr<ChangeCell> c = w.lock();
  if (!c) {
    // Dead entries go when the map grows, so it stays as small as what is open.
    if (cells.size() > 64) std::erase_if(cells, [](const auto& e) { return e.second.expired(); });
    c = std::make_shared<ChangeCell>();
    // What came before this opening is not known: as if changed throughout.
    c->number = c->forgotten = ++change_numbers;
    cells[{dev, ino}] = c;
  }
  return c;
}

}  // namespace

std::unique_ptr<Table> Table::open(const std::filesystem::path& dbf, OpenMode mode,
                                   ErrorSink& errors, const OpenOptions& opts) {
  return DbfTable::open_file(dbf, mode, errors, opts);
}

std::unique_ptr<Table> Table::create(const std::filesystem::path& dbf, const Structure& fields,
                                     ErrorSink& errors, const CreateOptions& opts) {
  return DbfTable::create_file(dbf, fields, errors, opts);
}

bool remove_table_files(const std::filesystem::path& dbf) {
  std::error_code ec;
  std::filesystem::path p = find_case_insensitive(dbf);
  std::filesystem::remove(p, ec);
  for (MemoKind k : {MemoKind::Fpt, MemoKind::Dbt})
    std::filesystem::remove(MemoFile::path_for(p, k), ec);
  std::filesystem::remove(structural_index_of(p), ec);
  std::filesystem::remove(ChangeJournal::path_for(p), ec);
  return true;
}
std::unique_ptr<Table> DbfTable::open_file(const std::filesystem::path& dbf, OpenMode mode,
                                           ErrorSink& errors, const OpenOptions& opts) {
  std::unique_ptr<DbfTable> t(new DbfTable(errors));
  if (!t->open_impl(dbf, mode, opts)) return nullptr;
  return t;
}

bool DbfTable::fail(int number, const std::string& statement) const {
  if (opening_) const_cast<DbfTable*>(this)->abandon_open();
  return report(errors_, number, path_, statement);
}

void DbfTable::abandon_open() {
  opening_ = false;
  memo_.reset();
  if (registered_) unregister_open(dev_, ino_, mode_ == OpenMode::Exclusive);
  registered_ = false;
  file_.close();
}

bool DbfTable::open_impl(const std::filesystem::path& p, OpenMode mode, const OpenOptions& opts) {
  path_ = p;
  mode_ = mode;
  opts_ = opts;
  opening_ = true;
  clock_ = opts.clock;
  read_only_ = opts.read_only;
  using R = OsFile::OpenResult;
  R r = file_.open(p, read_only_ ? OsFile::Access::Read : OsFile::Access::ReadWrite);
  if (r == R::Denied || r == R::ReadOnlyFs) {
    // A file we may only read opens read-only; writes then report 1718.
    r = file_.open(p, OsFile::Access::Read);
    read_only_ = true;
  }
  if (r == R::Missing) return fail(err::kFileNotFound, "USE");
  if (r == R::Denied) return fail(err::kAccessDenied, "USE");
  if (r != R::Ok) return fail(err::kNotATable, "USE");
  if (!file_.identity(dev_, ino_)) return fail(err::kReadError, "USE");
  if (register_open(dev_, ino_, mode == OpenMode::Exclusive) == OpenConflict::SameProcess)
    return fail(err::kFileInUse, "USE");
  registered_ = true;
  changes_cell_ = change_cell(dev_, ino_);
  if (!take_open_mode_lock()) return fail(err::kAccessDenied, "USE");
  if (!load_header() || !open_memo()) return false;
  build_structure();
  seen_count_ = h_.count;
  rec_.assign(h_.record_len, ' ');
  map_coherent_ = file_.maps_coherently();
  drop_cache();
  scratch_.reserve(h_.record_len + 1);
  opening_ = false;
  return true;
}

bool DbfTable::take_open_mode_lock() {
  const bool excl = mode_ == OpenMode::Exclusive;
  if (excl && !file_.writable()) {
    // A read-only descriptor cannot hold a write lock: check, then hold a read
    // lock (later shared opens are then not kept out; nothing is written anyway).
    if (file_.lock_conflicts(locks::kOpenModeByte, 1, true)) return false;
    return file_.try_lock(locks::kOpenModeByte, 1, false);
  }
  return file_.try_lock(locks::kOpenModeByte, 1, excl);
}

bool DbfTable::load_header() {
  char fixed[dbf::kFixedSize];
  if (!file_.read_at(0, fixed, sizeof fixed)) return fail(err::kNotATable, "USE");
  uint16_t hl = get_le16(fixed + 8);
  std::string bytes(std::max<size_t>(hl, dbf::kFixedSize), '\0');
  long n = file_.read_some_at(0, bytes.data(), bytes.size());
  if (n < 0) return fail(err::kReadError, "USE");
  bytes.resize(static_cast<size_t>(n));
  switch (parse_header(bytes, opts_.check_header, h_)) {
    case HeaderFault::NotATable:
      return fail(err::kNotATable, "USE");
    case HeaderFault::Damaged:
      return fail(err::kTableDamaged, "USE");
    case HeaderFault::None:
      break;
  }
  uint64_t size = file_.size();
  if (!count_fits_size(h_, size)) cut_grown_tail(size, file_.writable() && !read_only_);
  if (opts_.check_header) {
    if (!count_fits_size(h_, size) && !count_fits_under_lock(size) && !appends_past_count(size))
      return fail(err::kTableDamaged, "USE");
    if (exclusive_writer_stopped(size)) return fail(err::kTableDamaged, "USE");
  } else {
    // Without the check the file size decides: a damaged table can still be copied.
    h_.count = records_in_size(h_, size);
  }
  cp_ = text::from_dbf_mark(h_.cp_mark).value_or(opts_.default_code_page);
  return true;
}

void DbfTable::cut_grown_tail(uint64_t& size, bool may_cut) {
  const uint64_t len = h_.record_len;
  if (len == 0 || size < h_.header_len + len + 2) return;
  // Shared, under the header lock: another station that cut it first may
  // be appending already. A station that may only read takes the tail as
  // the end without cutting it, as the next writer will.
  const bool locked = may_cut && shared();
  if (locked && !lock_header(true)) return;
  char c[4];
  uint64_t now = file_.size();
  uint32_t count = h_.count;
  if (locked && file_.read_at(4, c, 4)) count = get_le32(c);
  const uint64_t from = h_.header_len + uint64_t{count} * len;
  char last = 1;
  // Only a file grown ahead: a last byte of zero, and a bounded tail.
  if (now > from + len + 1 && now - from <= (uint64_t{256} << 20) &&
      file_.read_at(now - 1, &last, 1) && last == 0) {
    std::string tail(static_cast<size_t>(now - from), '\0');
    if (file_.read_at(from, tail.data(), tail.size())) {
      size_t at = 0;
      while (at + len <= tail.size() && (tail[at] == ' ' || tail[at] == '*')) at += len;
      // The mark (or the zero of a file that had none) ends it; a record
      // cut off and the next mark may follow, and then only zeros.
      const char end = at < tail.size() ? tail[at] : ' ';
      const size_t zeros_from = std::min(tail.size(), at + len + 1);
      const bool grown = (end == dbf::kEofMark || end == 0) &&
                         std::all_of(tail.begin() + static_cast<long>(zeros_from), tail.end(),
                                     [](char b) { return b == 0; });
      const uint64_t cut = from + at + (end == dbf::kEofMark ? 1 : 0);
      if (grown && (!may_cut || file_.truncate(cut))) now = cut;
    }
  }
  if (locked) {
    h_.count = count;
    unlock_header();
  }
  size = now;
}

// Other stations append while we look: read count and size again while no
// append is under way (they hold the header lock for it), so the two agree.
bool DbfTable::count_fits_under_lock(uint64_t& size) {
  if (!shared() || !lock_header(false)) return false;
  char c[4];
  bool ok = file_.read_at(4, c, 4);
  size = file_.size();
  unlock_header();
  if (ok) h_.count = get_le32(c);
  return ok && count_fits_size(h_, size);
}

bool DbfTable::appends_past_count(uint64_t size) {
  const uint64_t len = h_.record_len, from = record_offset(h_.count + 1);
  if (len == 0 || size < from || size - from > std::max(kAppendRunBytes, len) + 1) return false;
  std::string tail(static_cast<size_t>(size - from), '\0');
  if (!file_.read_at(from, tail.data(), tail.size())) return false;
  // The mark may stand at the start of any of them: an append after such a
  // cut writes its record and mark over the first ones.
  for (size_t at = 0; at < tail.size(); at += len)
    if (tail[at] != ' ' && tail[at] != '*' && tail[at] != dbf::kEofMark) return false;
  return true;
}

// A whole record past the count is taken for an append cut off before it
// raised the count, unless an exclusive writer stopped with changes in
// memory (its index says so): it raises the count only now and then, and
// the records past the count are its own, for the repair to keep.
bool DbfTable::exclusive_writer_stopped(uint64_t size) const {
  return has_cdx() && records_in_size(h_, size) > h_.count &&
         cdx::CdxFile::has_unwritten_mark(structural_index_of(path_));
}

bool DbfTable::open_memo() {
  MemoKind kind = h_.memo_kind();
  if (kind == MemoKind::None) return true;
  std::filesystem::path mp = MemoFile::path_for(path_, kind);
  memo_ = MemoFile::open(mp, kind, !read_only_, shared());
  if (!memo_ && kind == MemoKind::Dbt) {
    // FoxBASE and some dBase III writers keep FoxPro-style memos.
    mp = MemoFile::path_for(path_, MemoKind::Fpt);
    memo_ = MemoFile::open(mp, MemoKind::Fpt, !read_only_, shared());
  }
  if (!memo_) return fail(err::kMemoInvalid, "USE");
  return true;
}

void DbfTable::build_structure() {
  structure_.clear();
  structure_.reserve(h_.fields.size());
  for (const auto& f : h_.fields) structure_.push_back(f.def);
}

std::unique_ptr<Table> DbfTable::create_file(const std::filesystem::path& dbf,
                                             const Structure& fields, ErrorSink& errors,
                                             const CreateOptions& opts) {
  DbfHeader h;
  std::string why;
  if (!layout_new_table(fields, opts, h, why)) {
    errors.raise(err::kBadArgument, "CREATE TABLE " + dbf.string() + ": " + why, "CREATE TABLE",
                 "qel::store");
    return nullptr;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(dbf, ec);
  if (exists && !opts.overwrite) return report(errors, err::kFileExists, dbf, "CREATE"), nullptr;
  OsFile f;
  if (exists) {
    // Another handle anywhere keeps the old file: refuse as the open would.
    if (f.open(dbf, OsFile::Access::ReadWrite) != OsFile::OpenResult::Ok)
      return report(errors, err::kFileExists, dbf, "CREATE"), nullptr;
    uint64_t dev, ino;
    if (f.identity(dev, ino)) {
      if (register_open(dev, ino, true) == OpenConflict::SameProcess)
        return report(errors, err::kFileInUse, dbf, "CREATE"), nullptr;
      unregister_open(dev, ino, true);
    }
    if (!f.try_lock(locks::kOpenModeByte, 1, true))
      return report(errors, err::kAccessDenied, dbf, "CREATE"), nullptr;
    if (!f.truncate(0)) return report(errors, err::kCannotCreate, dbf, "CREATE"), nullptr;
  } else if (!f.create(dbf, false)) {
    return report(errors, err::kCannotCreate, dbf, "CREATE"), nullptr;
  }
  if (opts.clock) {
    Date today = opts.clock->today();
    h.year = stored_year(h.type, today.year());
    h.month = static_cast<uint8_t>(today.month());
    h.day = static_cast<uint8_t>(today.day());
  }
  std::string bytes = build_header(h);
  bytes.push_back(dbf::kEofMark);
  if (!f.write_at(0, bytes.data(), bytes.size()))
    return report(errors, err::kWriteError, dbf, "CREATE"), nullptr;
  MemoKind kind = h.memo_kind();
  if (kind != MemoKind::None) {
    std::filesystem::path mp = dbf;
    mp.replace_extension(MemoFile::path_for(dbf, kind).extension());
    if (!MemoFile::create(mp, kind, opts.memo_block_size))
      return report(errors, err::kCannotCreate, mp, "CREATE"), nullptr;
  }
  f.close();
  OpenOptions oo;
  oo.clock = opts.clock;
  oo.default_code_page = opts.code_page;
  oo.sync_at_close = opts.sync_at_close;
  return open_file(dbf, OpenMode::Exclusive, errors, oo);
}

DbfTable::~DbfTable() {
  observer_ = nullptr;  // the index set may be gone already
  if (file_.is_open()) {
    unlock_all();
    if (changed_) {
      write_unwritten();
      save_count();
      settle_size();
      if (opts_.sync_at_close) {
        file_.sync();
        if (memo_) memo_->file().sync();
      }
    }
  }
  unmap_records();
  if (registered_) unregister_open(dev_, ino_, mode_ == OpenMode::Exclusive);
}

int DbfTable::field_index(std::string_view name) const {
  const int known = field_at_.get(name);
  if (known >= 0 && static_cast<size_t>(known) < structure_.size() &&
      text::equal_ignoring_case(structure_[static_cast<size_t>(known)].name, name))
    return known;
  for (size_t i = 0; i < structure_.size(); ++i)
    if (text::equal_ignoring_case(structure_[i].name, name)) {
      field_at_.put(name, static_cast<int>(i));
      return static_cast<int>(i);
    }
  return -1;
}

void DbfTable::note_change(uint32_t first) {
  ChangeCell& c = *changes_cell_;
  c.number = ++change_numbers;
  auto& slot = c.recent[c.next++ % ChangeCell::kRecent];
  if (slot.first != 0) c.forgotten = slot.first;
  slot = {c.number, first};
}

uint32_t DbfTable::first_changed_since(uint64_t stamp) {
  const ChangeCell& c = *changes_cell_;
  if (stamp < c.forgotten || stamp > c.number) return 1;
  uint32_t first = UINT32_MAX;
  for (const auto& [number, from] : c.recent)
    if (number > stamp) first = std::min(first, from);
  return first;
}

bool DbfTable::mark_changed() {
  unsynced_ = true;
  if (changed_) return true;
  changed_ = true;
  if (!clock_) return true;  // without the context's clock the stored date stays
  Date today = clock_->today();
  h_.year = stored_year(h_.type, today.year());
  h_.month = static_cast<uint8_t>(today.month());
  h_.day = static_cast<uint8_t>(today.day());
  char d[3] = {static_cast<char>(h_.year), static_cast<char>(h_.month), static_cast<char>(h_.day)};
  return file_.write_at(1, d, 3) || fail(err::kWriteError, "UPDATE");
}

void DbfTable::set_backlink(const std::string& dbc_relative_path) {
  if (!h_.vfp() || read_only_) return void(fail(err::kReadOnly, "SET BACKLINK"));
  h_.backlink = dbc_relative_path.substr(0, dbf::kBacklinkSize);
  std::string b(dbf::kBacklinkSize, '\0');
  std::memcpy(b.data(), h_.backlink.data(), h_.backlink.size());
  uint64_t at = h_.header_len - dbf::kBacklinkSize;
  if (!file_.write_at(at, b.data(), b.size())) fail(err::kWriteError, "SET BACKLINK");
  mark_changed();
}

void DbfTable::set_cdx_flag(bool on) {
  if (!h_.vfp() || read_only_) return;
  uint8_t flags = on ? (h_.flags | dbf::kFlagCdx) : (h_.flags & ~dbf::kFlagCdx);
  if (flags == h_.flags) return;
  // The lock offsets follow the flag: release what was held under the old scheme.
  unlock_all();
  h_.flags = flags;
  char b = static_cast<char>(flags);
  if (!file_.write_at(28, &b, 1)) fail(err::kWriteError, "SET CDX");
  mark_changed();
}

}  // namespace qel::store
