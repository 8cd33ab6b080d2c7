#include "shell/services/ftp_listing.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "shell/lib/file_helpers.h"
#include "shell/services/state.h"

namespace qel::shell::services {
namespace {

constexpr uint32_t kDirectory = 16;
constexpr uint32_t kNormal = 128;
constexpr size_t kNameWidth = 250;

std::string joined(const std::string& folder, const std::string& name) {
  std::string out = folder;
  if (!out.empty() && !name.empty() && out.back() != '/') out += '/';
  out.append(name);
  return out;
}

store::Structure result_structure() {
  store::Structure st;
  for (const char* line : {"FPATH,C,250", "FILEATTR,I,4", "FILECOUNT,I,4", "DIRCOUNT,I,4",
                           "FILESIZE,N,12", "ISFILE,L,1", "PROCESSED,L,1", "ACCESSERR,L,1"}) {
    store::FieldDef f;
    store::parse_field_line(line, f);
    st.push_back(f);
  }
  return st;
}

}  // namespace

FtpListing::FtpListing(Context& cx, std::shared_ptr<FtpConnection> c, std::string folder,
                       std::string pattern)
    : cx_(cx), conn_(std::move(c)), my_fol_(std::move(folder)), plk_typ_(std::move(pattern)) {}

FtpListing::~FtpListing() {
  // Destroy: the connection closes with its last user.
  if (state(cx_).ftp_session == conn_) state(cx_).ftp_session.reset();
}

std::unique_ptr<FtpListing> FtpListing::init(Context& cx, FtpServer server, std::string folder,
                                             std::string pattern) {
  auto c = FtpConnection::open(std::move(server));
  if (!c) return nullptr;
  state(cx).ftp_session = c;
  return std::unique_ptr<FtpListing>(
      new FtpListing(cx, std::move(c), std::move(folder), std::move(pattern)));
}

std::string FtpListing::get_current_dir() const {
  return conn_ ? conn_->current() : std::string("#error#");
}

bool FtpListing::ensure_cursor() {
  if (!cx_.session) return false;
  store::Session& s = *cx_.session;
  if (s.area_of(kListingCursor) != 0) return true;
  s.select(0);
  listed_in_.clear();
  return s.create_cursor(kListingCursor, result_structure());
}

bool FtpListing::enum_files() {
  if (!ensure_cursor()) return false;
  store::Session& s = *cx_.session;
  const std::string folder = joined(get_current_dir(), text::alltrim(my_fol_));
  const std::string typed = text::alltrim(plk_typ_);
  const std::string mask = typed.empty() || typed == "*.*" ? std::string(1, '*') : typed;
  const auto entries = conn_->list(folder);
  s.select(kListingCursor);
  if (!entries) return false;
  int files = 0, dirs = 0;
  for (const FtpEntry& e : *entries)
    if (e.is_dir)
      ++dirs;
    else if (lib::mask_matches(e.name, mask))
      ++files;
  for (const FtpEntry& e : *entries) {
    if (!e.is_dir && !lib::mask_matches(e.name, mask)) continue;
    if (!s.append_blank(kListingCursor)) return false;
    const bool done = !e.is_dir || e.name == "." || e.name == "..";
    s.replace(kListingCursor,
              {{"fpath", Value(text::left(e.name, kNameWidth))},
               {"fileattr", Value(static_cast<int>(e.is_dir ? kDirectory : kNormal))},
               {"filecount", Value(files)},
               {"dircount", Value(dirs)},
               {"filesize", Value(static_cast<double>(e.size), 0)},
               {"isfile", Value(!e.is_dir)},
               {"processed", Value(done)},
               {"accesserr", Value(false)}});
    listed_in_[s.recno(kListingCursor)] = folder;
  }
  return true;
}

int FtpListing::next_node() {
  if (!cx_.session || cx_.session->area_of(kListingCursor) == 0) return -1;
  store::Session& s = *cx_.session;
  for (s.go_top(kListingCursor); !s.eof(kListingCursor); s.skip(1, kListingCursor)) {
    if (s.field(kListingCursor, "processed").value_or(Value(true)).logical()) continue;
    const uint32_t rec = s.recno(kListingCursor);
    const auto from = listed_in_.find(rec);
    const std::string name = text::alltrim(s.field(kListingCursor, "fpath")->text());
    const std::string target =
        joined(from != listed_in_.end() ? from->second : get_current_dir(), name);
    if (!conn_->dir_exists(target)) {
      s.replace(kListingCursor, {{"processed", Value(true)}, {"accesserr", Value(true)}});
      return 0;
    }
    conn_->set_current(target);
    s.replace(kListingCursor, {{"processed", Value(true)}});
    return 1;
  }
  return -1;
}

void FtpListing::scan_files() {
  enum_files();
  for (;;) {
    const int n = next_node();
    if (n < 0) break;
    if (n == 1) enum_files();
  }
}

}  // namespace qel::shell::services
