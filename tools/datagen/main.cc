// qel_datagen: builds a data folder with check_sys option 2 and fills its
// goods cards (CENNIK), the turnover lines of warehouse 1 (MAG_01\OBROTY)
// and the sales headers (FAKTURY) with generated records, then rebuilds the
// tags of those three tables so the folder is consistent.
//   qel_datagen FOLDER [--goods N] [--lines N] [--headers N] [--seed N]
// Exit status: 0 done, 1 a step failed, 2 a command line that cannot be used.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/files.h"
#include "data/maintenance/check_sys.h"
#include "data/maintenance/maintenance.h"
#include "data/rebuild/folders.h"
#include "data/runtime.h"
#include "fill.h"
#include "folder_context.h"
#include "records.h"

namespace {

using namespace qel;

const char* const kUsage =
    "usage: qel_datagen FOLDER [--goods N] [--lines N] [--headers N] [--seed N]\n"
    "  defaults: 200000 goods cards, 2000000 turnover lines, 100000 sales headers\n";

struct Options {
  std::filesystem::path folder;
  datagen::Sizes sizes;
  uint64_t seed = 1;
};

bool parse_count(std::string_view text, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.starts_with("--")) {
      uint64_t n = 0;
      if (i + 1 >= argc || !parse_count(argv[++i], n) || n > 0xFFFFFFF) return false;
      uint32_t v = static_cast<uint32_t>(n);
      if (a == "--goods" && v > 0)
        o.sizes.goods = v;
      else if (a == "--lines")
        o.sizes.lines = v;
      else if (a == "--headers")
        o.sizes.headers = v;
      else if (a == "--seed")
        o.seed = n;
      else
        return false;
    } else if (o.folder.empty()) {
      o.folder = a;
    } else {
      return false;
    }
  }
  return !o.folder.empty();
}

bool build_databases(datagen::FolderContext& fc) {
  data::check_sys(fc.cx, 2);
  if (fc.ends == 1) return true;
  std::string last = fc.dialogs->shown().empty() ? "" : fc.dialogs->last().text;
  std::fprintf(stderr, "qel_datagen: option 2 did not finish (%s)\n", last.c_str());
  return false;
}

bool fill_tables(Context& cx, const Options& o) {
  const std::string mag = data::warehouse_folder(1);
  std::printf("CENNIK: %u records\n", o.sizes.goods);
  if (!datagen::fill(cx, data::data_file(cx, "CENNIK.DBF"), datagen::goods_rows(o.sizes, o.seed),
                     o.sizes.goods))
    return false;
  std::printf("%sOBROTY: %u records\n", mag.c_str(), o.sizes.lines);
  if (!datagen::fill(cx, data::data_file(cx, mag + "OBROTY.DBF"),
                     datagen::turnover_rows(o.sizes, o.seed), o.sizes.lines))
    return false;
  std::printf("FAKTURY: %u records\n", o.sizes.headers);
  return datagen::fill(cx, data::data_file(cx, "FAKTURY.DBF"),
                       datagen::sales_header_rows(o.sizes, o.seed), o.sizes.headers);
}

bool rebuild_tags(Context& cx) {
  std::printf("tags of CENNIK, FAKTURY and OBROTY\n");
  std::fflush(stdout);
  if (!data::open_container(cx, "QEL")) return false;
  data::reindex(cx, "CENNIK", "");
  data::reindex(cx, "FAKTURY", "");
  const std::string mag = data::warehouse_folder(1);
  if (!data::open_container(cx, data::container_of(mag))) return false;
  data::reindex(cx, "OBROTY", mag);
  data::close_all(cx);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.folder, ec);
  if (ec || !std::filesystem::is_empty(o.folder, ec)) {
    std::fprintf(stderr, "qel_datagen: %s must be a new or empty folder\n", o.folder.c_str());
    return 1;
  }
  datagen::FolderContext fc(std::filesystem::absolute(o.folder));
  std::printf("check_sys 2 in %s\n", o.folder.c_str());
  std::fflush(stdout);
  if (!build_databases(fc)) return 1;
  // The option ended the program; the generator goes on in the same context.
  data::runtime(fc.cx).ended = false;
  if (!fill_tables(fc.cx, o) || !rebuild_tags(fc.cx)) return 1;
  std::printf("done\n");
  return 0;
}
