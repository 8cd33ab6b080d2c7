#include "kits/definition/kit_import.h"

#include <algorithm>
#include <vector>

#include "data/library/text_functions.h"
#include "data/tables/append.h"
#include "platform/store/os/case_path.h"
#include "platform/store/paths.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::kits {
namespace {

namespace fs = std::filesystem;
using trade::num;

struct FileRow {
  double indeks, indeks_bis, ilosc;
};

fs::path file_in(const fs::path& folder, const char* name) {
  return store::find_case_insensitive(folder / name);
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The file's rows, quantities taken to 3 decimals, in kit then component order.
bool read_rows(Context& cx, const fs::path& file, std::vector<FileRow>& out) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  const std::string alias = "Z_IMP";
  store::UseOptions o;
  o.alias = alias;
  o.again = true;
  o.area = -1;
  if (!s.use(file, o)) return false;
  for (s.go_top(alias); !s.eof(alias); s.skip(1, alias))
    out.push_back(
        {num(s, alias, "indeks"), num(s, alias, "indeks_bis"), text::r3(num(s, alias, "ilosc"))});
  s.close(s.area_of(alias));
  std::stable_sort(out.begin(), out.end(), [](const FileRow& a, const FileRow& b) {
    return a.indeks != b.indeks ? a.indeks < b.indeks : a.indeks_bis < b.indeks_bis;
  });
  return true;
}

void replace_rows(Context& cx, double kit, const FileRow* from, const FileRow* to) {
  store::Session& s = *cx.session;
  if (trade::seek_in(s, "ZS", 1, Value(text::str(kit, 8))))
    while (!s.eof("ZS") && num(s, "ZS", "indeks") == kit) {
      if (!s.delete_record("ZS")) break;
      s.skip(1, "ZS");
    }
  for (const FileRow* r = from; r != to; ++r) {
    s.select("ZS");
    data::app_bl(cx);
    if (!s.replace("ZS", {{"indeks", Value(kit, 0)},
                          {"indeks_bis", Value(r->indeks_bis, 0)},
                          {"ilosc", Value(r->ilosc, 3)}}))
      return;
  }
}

}  // namespace

fs::path import_folder(std::string_view typed) {
  const std::string pth = data::fun_pth(typed);
  if (pth.empty()) return {};
  const fs::path folder = store::native_path(fs::current_path(), pth);
  if (!is_file(file_in(folder, "ZESTAWY.DBF")) || !is_file(file_in(folder, "ZLECENIA.DBF")))
    return {};
  return folder;
}

bool import_kits(Context& cx, const fs::path& folder) {
  store::Session& s = *cx.session;
  std::vector<FileRow> rows;
  if (!read_rows(cx, file_in(folder, "ZESTAWY.DBF"), rows)) return false;
  store::AreaGuard guard(s);
  if (!trade::is_open(s, "ZS") || !trade::is_open(s, "CN")) return false;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j < rows.size() && rows[j].indeks == rows[i].indeks) ++j;
    const double kit = rows[i].indeks;
    if (trade::seek_index(s, "CN", kit) &&
        s.replace("CN", {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}}))
      replace_rows(cx, kit, rows.data() + i, rows.data() + j);
    i = j;
  }
  s.flush();
  return true;
}

}  // namespace qel::kits
