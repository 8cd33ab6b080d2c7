#include "data/open/slots.h"

#include "data/files.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/dbc.h"
#include "platform/store/session.h"
#include "platform/text/format.h"

namespace qel::data {

namespace {

store::Session& session(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  return *cx.session;
}

bool may_open(Context& cx, const Slot& s) {
  switch (s.when) {
    case OpenWhen::AreaFree:
      return session(cx).area(s.area) == nullptr;
    case OpenWhen::AliasNotOpen:
      return !alias_open(cx, s.alias);
    case OpenWhen::Always:
      return true;
  }
  return true;
}

}  // namespace

SlotResult open_slot(Context& cx, const std::string& baza, const std::string& folder,
                     const Slot& s) {
  store::Session& ses = session(cx);
  ses.select(s.area);
  if (!may_open(cx, s)) return SlotResult::Skipped;
  if (!s.glob_file.empty()) set_text_var(cx, "glob_file", std::string(s.glob_file));
  DbcRequest r;
  r.baza = baza;
  r.a_plik = folder + std::string(s.table);
  r.ali = std::string(s.alias);
  if (s.again) r.aga = "AGAIN";
  r.argc = 6;
  if (!open_dbc(cx, r)) return SlotResult::Failed;
  if (s.order > 0) set_alias_order(cx, s.alias, s.order);
  return SlotResult::Opened;
}

bool set_alias_order(Context& cx, std::string_view alias, int order) {
  store::WorkArea* wa = session(cx).area(session(cx).area_of(alias));
  if (!wa) return false;
  if (order > 0 && !wa->indexes) return false;
  return session(cx).set_order(*wa, order);
}

bool alias_open(Context& cx, std::string_view alias) {
  return session(cx).area_of(alias) != 0;
}

std::string number_key(double value, int width) {
  return text::str(value, width);
}

}  // namespace qel::data
