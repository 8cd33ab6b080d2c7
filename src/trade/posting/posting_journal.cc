#include "trade/posting/posting_journal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"

namespace qel::trade {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalName = "POSTING.JRN";
constexpr const char* kLockedTables[] = {"MG", "DSP", "OBR", "REJ"};

struct ActivePosting {
  DocumentPosting* posting = nullptr;
};

// --- the journal's line format: tab-separated, escaped, one entry a line

std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      out.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char n = line[++i];
      out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string encode(const Value& v) {
  char b[40];
  if (v.is_number()) {
    std::snprintf(b, sizeof b, "N%.17g", v.number());
    return b;
  }
  if (v.is_text()) return "C" + v.text();
  if (v.is_date()) return "D" + v.date().dtos();
  if (v.is_datetime()) {
    std::snprintf(b, sizeof b, "/%d", v.datetime().msecs());
    return "T" + v.datetime().date().dtos() + b;
  }
  if (v.is_logical()) return v.logical() ? "LT" : "LF";
  return "0";
}

Value decode(const std::string& s) {
  if (s.empty()) return Value();
  const std::string p = s.substr(1);
  switch (s[0]) {
    case 'N':
      return Value(std::strtod(p.c_str(), nullptr));
    case 'C':
      return Value(p);
    case 'D':
      return Value(Date::from_dtos(p).value_or(Date()));
    case 'T': {
      const size_t slash = p.find('/');
      const Date d = Date::from_dtos(p.substr(0, slash)).value_or(Date());
      const int ms = slash == std::string::npos ? 0 : std::atoi(p.c_str() + slash + 1);
      return Value(DateTime(d, ms));
    }
    case 'L':
      return Value(p == "T");
    default:
      return Value();
  }
}

bool same(const Value& a, const Value& b) {
  if (a.is_number() || b.is_number())
    return std::fabs(a.number() - b.number()) <= 1e-7 * std::max(1.0, std::fabs(a.number()));
  if (a.is_text() || b.is_text()) return text::rtrim(a.text()) == text::rtrim(b.text());
  if (a.is_date() || b.is_date()) return a.date() == b.date();
  if (a.is_datetime() || b.is_datetime()) return a.datetime() == b.datetime();
  return a.logical() == b.logical();
}

// Fields other stations change outside postings: undone by their difference.
bool additive(const std::string& field) {
  return text::alltrim(field) == "stan_dp" || text::alltrim(field) == "STAN_DP";
}

const store::FieldDef* field_def(store::Table& t, const std::string& name) {
  for (const store::FieldDef& f : t.fields()) {
    if (f.name.size() != name.size()) continue;
    if (std::equal(f.name.begin(), f.name.end(), name.begin(), [](char x, char y) {
          return std::toupper(static_cast<unsigned char>(x)) ==
                 std::toupper(static_cast<unsigned char>(y));
        }))
      return &f;
  }
  return nullptr;
}

// The value as the field will hold it (numbers to its decimals, text to its width).
Value as_stored(const store::FieldDef* f, const Value& v) {
  if (!f) return v;
  if (v.is_number() && (f->type == 'N' || f->type == 'F' || f->type == 'Y'))
    return Value(text::round_half(v.number(), f->dec));
  if (v.is_number() && f->type == 'I') return Value(text::round_half(v.number(), 0));
  if (v.is_text() && f->type == 'C') return Value(text::left(v.text(), f->len));
  return v;
}

std::string relative(Context& cx, const fs::path& p) {
  if (cx.data_dir().empty()) return p.string();
  const fs::path r = p.lexically_relative(cx.data_dir());
  if (r.empty() || *r.begin() == "..") return p.string();
  return r.string();
}

store::WorkArea* area(store::Session& s, std::string_view alias) {
  return s.area(s.area_of(alias));
}

// The tables a journal names: the alias open on the same file, or the file
// opened for the recovery and closed after it.
class Tables {
 public:
  explicit Tables(Context& cx) : cx_(cx), s_(*cx.session) {}
  ~Tables() {
    for (int a : opened_) s_.close(a);
  }
  std::string alias(const std::string& alias, const std::string& rel) {
    const fs::path file = fs::path(rel).is_absolute() ? fs::path(rel) : cx_.data_dir() / rel;
    if (auto it = known_.find(rel); it != known_.end()) return it->second;
    std::error_code ec;
    if (store::WorkArea* wa = area(s_, alias))
      if (fs::equivalent(wa->table->path(), file, ec)) return known_[rel] = alias;
    store::UseOptions uo;
    uo.alias = "PJR_" + std::to_string(opened_.size() + 1);
    uo.area = -1;
    const int back = s_.current();
    std::string got;
    if (s_.use(s_.resolve_table_path(file), uo)) {
      got = uo.alias;
      opened_.push_back(s_.area_of(got));
    }
    s_.select(back);
    return known_[rel] = got;
  }

 private:
  Context& cx_;
  store::Session& s_;
  std::map<std::string, std::string> known_;
  std::vector<int> opened_;
};

void undo_replace(store::Session& s, const std::string& a, const std::vector<std::string>& e) {
  // R alias rel recno n (name before after)*n
  const uint32_t recno = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
  if (recno == 0 || recno > s.reccount(a) || !s.go(recno, a)) return;
  // Records outside the posting locks (a NUM_PAR counter) are changed by
  // other stations meanwhile: looked at and put back under their lock.
  RecordLock lock(s, a);
  if (!lock.held()) return;
  s.refresh_record(a);
  struct F {
    std::string name;
    Value before, after, now;
  };
  std::vector<F> fs_;
  for (size_t i = 5; i + 2 < e.size(); i += 3)
    fs_.push_back({e[i], decode(e[i + 1]), decode(e[i + 2]), s.field(a, e[i]).value_or(Value())});
  bool any_plain = false, written = true;
  for (const F& f : fs_) {
    if (same(f.before, f.after) || additive(f.name)) continue;
    any_plain = true;
    written = written && same(f.now, f.after);
  }
  if (!any_plain) {
    written = false;
    for (const F& f : fs_)
      if (!same(f.before, f.after)) written = written || same(f.now, f.after);
  }
  if (!written) return;
  Fields back;
  store::WorkArea* wa = area(s, a);
  for (const F& f : fs_) {
    if (same(f.before, f.after)) continue;
    if (additive(f.name)) {
      const double v = f.now.number() - (f.after.number() - f.before.number());
      back.emplace_back(f.name, as_stored(field_def(*wa->table, f.name), Value(v)));
    } else {
      back.emplace_back(f.name, f.before);
    }
  }
  if (!back.empty()) s.replace(a, back);
}

void delete_appended(store::Session& s, const std::string& a, uint32_t from, uint32_t to) {
  for (uint32_t r = to; r >= from && r > 0; --r) {
    if (!s.go(r, a)) continue;
    if (!s.deleted(a)) s.delete_record(a);
  }
}

}  // namespace

// --- the journal of one posting

class PostingJournal {
 public:
  PostingJournal(Context& cx, fs::path file) : cx_(cx), s_(*cx.session), file_(std::move(file)) {}
  ~PostingJournal() {
    if (f_) std::fclose(f_);
  }

  const fs::path& file() const { return file_; }

  bool begin(const std::string& document, const std::vector<std::string>& locked) {
    f_ = std::fopen(file_.string().c_str(), "wb");
    if (!f_) return false;
    bool ok = write({"P", document});
    for (const std::string& a : locked) {
      const uint32_t n = s_.reccount(a);
      counts_[a] = n;
      ok = ok && write({"N", a, relative(cx_, area(s_, a)->table->path()), std::to_string(n)});
    }
    return ok;
  }

  bool replace(std::string_view alias, const Fields& fields) {
    store::WorkArea* wa = area(s_, alias);
    if (!wa || s_.eof(alias)) return s_.replace(alias, fields);
    const std::string a(alias);
    const uint32_t recno = s_.recno(alias);
    if (ours(a, recno)) return s_.replace(alias, fields);
    RecordLock lock(s_, alias);
    if (!lock.held()) return false;
    s_.refresh_record(alias);
    std::vector<std::string> e = {"R", a, relative(cx_, wa->table->path()), std::to_string(recno),
                                  ""};
    size_t n = 0;
    for (const auto& [name, v] : fields) {
      const Value before = s_.field(alias, name).value_or(Value());
      const Value after = as_stored(field_def(*wa->table, name), v);
      if (same(before, after)) continue;
      e.insert(e.end(), {name, encode(before), encode(after)});
      ++n;
    }
    e[4] = std::to_string(n);
    if (n > 0 && !write(e)) return false;
    return s_.replace(alias, fields);
  }

  bool append(std::string_view alias, const Fields& fields) {
    store::WorkArea* wa = area(s_, alias);
    const std::string a(alias);
    if (!wa || counts_.count(a)) return s_.append_blank(alias) && s_.replace(alias, fields);
    FileLock lock(s_, alias);
    if (!lock.held()) return false;
    const uint32_t recno = s_.reccount(alias) + 1;
    if (!write({"A", a, relative(cx_, wa->table->path()), std::to_string(recno)})) return false;
    if (!s_.append_blank(alias)) return false;
    appended_.insert({a, s_.recno(alias)});
    return s_.replace(alias, fields);
  }

  bool remove(std::string_view alias) {
    store::WorkArea* wa = area(s_, alias);
    if (!wa || s_.eof(alias)) return s_.delete_record(alias);
    const std::string a(alias);
    if (!ours(a, s_.recno(alias)) &&
        !write({"D", a, relative(cx_, wa->table->path()), std::to_string(s_.recno(alias))}))
      return false;
    return s_.delete_record(alias);
  }

  bool commit() {
    const bool ok = write({"C"});
    close();
    std::error_code ec;
    if (ok) fs::remove(file_, ec);
    return ok;
  }

  void close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
  }

  // Undoes an unfinished journal (the caller holds the posting locks).
  static void recover(Context& cx, const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<std::vector<std::string>> entries;
    // A line cut short by the kill is not an entry: its change never began.
    for (size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
      entries.push_back(split(all.substr(at, nl - at)));
    const bool committed =
        std::any_of(entries.begin(), entries.end(), [](auto& e) { return e[0] == "C"; });
    if (!committed) undo(cx, entries);
    fs::remove(file, ec);
  }

 private:
  static void undo(Context& cx, const std::vector<std::vector<std::string>>& entries) {
    store::Session& s = *cx.session;
    AreaGuard guard(cx);
    Tables tables(cx);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      const std::vector<std::string>& e = *it;
      if (e.size() < 4 || e[0] == "N" || e[0] == "P") continue;
      const std::string a = tables.alias(e[1], e[2]);
      if (a.empty()) continue;
      const uint32_t recno = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
      if (e[0] == "R" && e.size() >= 5) {
        undo_replace(s, a, e);
      } else if (e[0] == "D") {
        if (recno <= s.reccount(a) && s.go(recno, a) && s.deleted(a)) s.recall(a);
      } else if (e[0] == "A") {
        if (recno <= s.reccount(a)) delete_appended(s, a, recno, recno);
      }
    }
    for (const std::vector<std::string>& e : entries) {
      if (e[0] != "N" || e.size() < 4) continue;
      const std::string a = tables.alias(e[1], e[2]);
      if (a.empty()) continue;
      const uint32_t n = static_cast<uint32_t>(std::strtoul(e[3].c_str(), nullptr, 10));
      if (s.reccount(a) > n) delete_appended(s, a, n + 1, s.reccount(a));
    }
  }

  bool ours(const std::string& a, uint32_t recno) const {
    if (auto it = counts_.find(a); it != counts_.end()) return recno > it->second;
    return appended_.count({a, recno}) > 0;
  }

  bool write(const std::vector<std::string>& e) {
    if (!f_) return false;
    std::string line;
    for (size_t i = 0; i < e.size(); ++i) line += (i ? "\t" : "") + escape(e[i]);
    line += '\n';
    return std::fwrite(line.data(), 1, line.size(), f_) == line.size() && std::fflush(f_) == 0;
  }

  Context& cx_;
  store::Session& s_;
  fs::path file_;
  std::FILE* f_ = nullptr;
  std::map<std::string, uint32_t> counts_;
  std::set<std::pair<std::string, uint32_t>> appended_;
};

namespace {

// POSTING.JRN beside the current warehouse's stock cards.
std::optional<fs::path> journal_file(store::Session& s) {
  store::WorkArea* mg = area(s, "MG");
  if (!mg) return std::nullopt;
  return mg->table->path().parent_path() / kJournalName;
}

}  // namespace

// The posting locks in their fixed order, each tried until the wait passes.
class PostingLocks {
 public:
  explicit PostingLocks(store::Session& s) : s_(s) {}
  ~PostingLocks() { release(); }
  bool take() {
    const int wait_ms = std::max(s_.lock_wait_ms, 0) * kPostingWaitFactor;
    for (const char* a : kLockedTables) {
      store::WorkArea* wa = area(s_, a);
      if (!wa) continue;
      locked_.push_back(a);
      if (wa->table->holds_file_lock()) continue;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
      while (!s_.flock(a)) {
        if (std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        // The last try reports the lock error (108) as every engine lock does.
        if (s_.flock_wait(a, 0)) break;
        release();
        return false;
      }
      own_.push_back(a);
    }
    return true;
  }
  void release() {
    for (auto it = own_.rbegin(); it != own_.rend(); ++it) s_.unlock(*it);
    own_.clear();
    locked_.clear();
  }
  const std::vector<std::string>& locked() const { return locked_; }

 private:
  store::Session& s_;
  std::vector<std::string> locked_, own_;
};

// --- DocumentPosting

DocumentPosting::DocumentPosting(Context& cx, const std::string& document) : cx_(cx) {
  ActivePosting& slot = cx.slot<ActivePosting>();
  if (slot.posting) {
    outer_ = slot.posting;
    held_ = outer_->held_;
    return;
  }
  store::Session& s = *cx.session;
  locks_ = std::make_unique<PostingLocks>(s);
  if (!locks_->take()) {
    locks_.reset();
    set_var(cx, "was_err", Value(true));
    return;
  }
  held_ = true;
  if (const auto file = journal_file(s)) {
    PostingJournal::recover(cx, *file);
    journal_ = std::make_unique<PostingJournal>(cx, *file);
    if (!journal_->begin(document, locks_->locked())) {
      journal_->close();
      PostingJournal::recover(cx, *file);
      journal_.reset();
      locks_.reset();
      held_ = false;
      set_var(cx, "was_err", Value(true));
      if (cx.dialogs)
        cx.dialogs->tell("Nie mogę zapisać dziennika księgowania: " + file->string(),
                         "Nic z tego...", 4);
      return;
    }
  }
  slot.posting = this;
}

DocumentPosting::~DocumentPosting() {
  if (outer_ || !held_ || done_) return;
  failed_ = true;
  end();
}

// Undone when failed, else committed; the locks go after the journal.
void DocumentPosting::end() {
  done_ = true;
  if (journal_) {
    if (failed_ || !journal_->commit()) {
      failed_ = true;
      journal_->close();
      PostingJournal::recover(cx_, journal_->file());
    }
  }
  cx_.slot<ActivePosting>().posting = nullptr;
  locks_.reset();
}

PostingJournal* DocumentPosting::journal() const {
  return outer_ ? outer_->journal() : journal_.get();
}

bool DocumentPosting::ok() const {
  if (outer_) return outer_->ok();
  return held_ && !done_ && !failed_;
}

void DocumentPosting::fail() {
  if (outer_) return outer_->fail();
  failed_ = true;
}

bool DocumentPosting::commit() {
  if (outer_) return outer_->ok();
  if (!held_ || done_) return false;
  end();
  return !failed_;
}

DocumentPosting* active_posting(Context& cx) {
  return cx.slot<ActivePosting>().posting;
}

namespace {

PostingJournal* journal_of(Context& cx) {
  DocumentPosting* p = active_posting(cx);
  return p ? p->journal() : nullptr;
}

bool failed_step(Context& cx, bool ok) {
  if (!ok) post_failed(cx);
  return ok;
}

}  // namespace

bool post_replace(Context& cx, std::string_view alias, const Fields& fields) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->replace(alias, fields));
  return failed_step(cx, cx.session->replace(alias, fields));
}

bool post_append(Context& cx, std::string_view alias, const Fields& fields) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->append(alias, fields));
  store::Session& s = *cx.session;
  FileLock lock(s, alias);
  return failed_step(cx, lock.held() && s.append_blank(alias) && s.replace(alias, fields));
}

bool post_delete(Context& cx, std::string_view alias) {
  if (PostingJournal* j = journal_of(cx)) return failed_step(cx, j->remove(alias));
  return failed_step(cx, cx.session->delete_record(alias));
}

void post_failed(Context& cx) {
  if (DocumentPosting* p = active_posting(cx)) p->fail();
}

bool recover_postings(Context& cx) {
  DocumentPosting p(cx, "recovery");
  if (!p.held()) return false;
  return p.commit();
}

bool recover_at_start(Context& cx) {
  if (!cx.session || active_posting(cx)) return false;
  store::WorkArea* mg = area(*cx.session, "MG");
  if (!mg || mg->table->mode() != store::OpenMode::Shared) return false;
  const auto file = journal_file(*cx.session);
  std::error_code ec;
  if (!file || !fs::exists(*file, ec)) return true;
  return recover_postings(cx);
}

}  // namespace qel::trade
