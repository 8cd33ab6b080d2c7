/*
 * Guards writes to the production tables. ensure_jux_tables checks that the aliases belong to
 * JUX.DBC and reopens them if not. jux_record_ok then tries a change in memory and computes the
 * index keys from the result, and jux_replace and jux_append write after that check has passed.
 * The record check does not look at which database an alias belongs to, so ensure_jux_tables has
 * to come first.
 */
#include "production/database/jux_tables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "data/files.h"
#include "data/open/siblings.h"
#include "data/runtime.h"
#include "platform/store/index_set.h"
#include "platform/store/record_env.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

constexpr const char* kWritten[] = {"ZLC", "ZLO", "REZ", "LRW"};

void tell(Context& cx, const std::string& text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Nic z tego...");
}

std::string upper(std::string t) {
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

bool holds_jux_table(Context& cx, std::string_view alias) {
  store::WorkArea* wa = cx.session ? cx.session->area(alias) : nullptr;
  if (!wa || !wa->table) return false;
  // The backlink is the path of the owning database and may be padded with blanks or NULs. Turning
  // backslashes into slashes lets filename() split it on any platform: "..\jux\jux.dbc" yields
  // "JUX.DBC". A table without a backlink gives an empty name and fails.
  std::string link = wa->table->backlink();
  while (!link.empty() && (link.back() == ' ' || link.back() == '\0')) link.pop_back();
  std::replace(link.begin(), link.end(), '\\', '/');
  return upper(std::filesystem::path(link).filename().string()) == "JUX.DBC";
}

bool ensure_jux_tables(Context& cx) {
  if (!cx.session) return false;
  bool all = true;
  for (const char* a : kWritten) all = all && holds_jux_table(cx, a);
  if (all) return true;
  store::AreaGuard guard(*cx.session);
  data::Runtime& rt = data::runtime(cx);
  store::Database* own = rt.find_database(data::data_file(cx, "QEL.DBC"));
  const bool ok = data::open_jux(cx, text::alltrim(trade::var_text(cx, "jux_pth")));
  // The main database is made current again whether or not the opening succeeded.
  if (own) rt.set_current(own);
  if (!ok) tell(cx, "Nie mogą dokonać połączenia z systemem WIN_JUX...");
  return ok;
}

bool jux_record_ok(Context& cx, std::string_view alias, const store::Fields& fields) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(alias);
  // A current record is needed, because the fields are laid over its existing contents.
  if (!wa || !wa->table || s.eof(alias)) return false;
  store::Table& t = *wa->table;
  std::vector<std::pair<int, Value>> set;
  for (const auto& [name, v] : fields) {
    const int i = t.field_index(name);
    if (i < 0) {
      tell(cx, "Tabela " + std::string(alias) + " nie ma pola " + upper(name) + "...");
      return false;
    }
    set.emplace_back(i, v);
  }
  // The record as it would be written, in memory only.
  if (!t.begin_change()) return false;
  const bool fits = t.replace(set);
  // The changed bytes are copied before end_change(false) drops the change; the keys below are
  // computed from this copy.
  const std::string raw(t.raw());
  const uint32_t recno = t.recno();
  t.end_change(false);
  s.refresh_record(alias);
  if (!fits) return false;  // the store has reported the value that does not fit
  if (!wa->indexes) return true;
  store::RecordEnv env(cx, t, std::string(alias));
  env.set_record(raw, recno);
  for (int n = 1; n <= wa->indexes->count(); ++n) {
    store::TagBinding* b = wa->indexes->tag(n);
    if (!b) continue;
    // What matters is that the filter yields a result: a record the filter leaves out passes just
    // as one it lets in.
    bool computed = !b->filter || b->filter->test(env).has_value();
    Value key;
    // Direct tags have no expression evaluated here. For the others the key must be computable
    // even when the filter is false.
    if (computed && !b->direct && b->key) computed = b->key->evaluate(env, key);
    if (!computed) {
      tell(cx, "Nie zapisałem: w tabeli " + std::string(alias) + " nie da się wyliczyć klucza " +
                   b->name + "...");
      return false;
    }
  }
  return true;
}

bool jux_replace(Context& cx, std::string_view alias, const store::Fields& fields) {
  return jux_record_ok(cx, alias, fields) && cx.session->replace(alias, fields);
}

bool jux_append(Context& cx, std::string_view alias, const store::Fields& fields) {
  store::Session& s = *cx.session;
  // The blank record comes first since jux_record_ok works on the current record; if the check or
  // the write fails, it is deleted again.
  if (!s.append_blank(alias)) return false;
  if (jux_replace(cx, alias, fields)) return true;
  s.delete_record(alias);
  return false;
}

}  // namespace qel::production
