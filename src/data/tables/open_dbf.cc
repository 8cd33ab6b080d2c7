#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::data {

namespace {

store::Session& session(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  return *cx.session;
}

}  // namespace

bool open_dbf(Context& cx, std::string_view a_plik, std::string_view stato, std::string_view ali,
              const std::vector<std::string>& indexes) {
  store::Session& s = session(cx);
  std::string alias = ali.empty() ? default_alias(a_plik) : text::upper(ali);
  // The alias is opened again in the work area that holds it.
  if (s.area_of(alias) != 0) {
    s.select(alias);
    s.close(s.current());
  }
  s.close(s.current());
  store::UseOptions uo;
  uo.alias = alias;
  uo.mode = stato == "S" ? store::OpenMode::Shared : store::OpenMode::Exclusive;
  uo.check_header = runtime(cx).check_header;
  // Single-tag index files become the index list; the first controls the order.
  for (const std::string& idx : indexes) uo.idx_files.emplace_back(idx);
  set_flag(cx, "glob_err", false);
  run_statement(cx, [&] { return s.use(std::string(a_plik), uo); });
  set_flag(cx, "glob_err", true);
  if (s.area_of(alias) == 0) return false;
  s.select(alias);
  return true;
}

}  // namespace qel::data
