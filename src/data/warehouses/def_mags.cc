#include "data/warehouses/def_mags.h"

#include <filesystem>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "data/tables/append.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

namespace {

bool open_list(Context& cx, const char* stato) {
  set_text_var(cx, "glob_file", "MAGAZYNY");
  DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "magazyny";
  r.stato = stato;
  r.ali = "MGS";
  return open_dbc(cx, r);
}

void close_list(Context& cx) {
  if (int area = cx.session->area_of("MGS")) cx.session->close(area);
}

int number_of(store::Session& s) {
  auto v = s.field("MGS", "magazyn");
  return v ? static_cast<int>(v->number()) : 0;
}

}  // namespace

WarehouseDefinition::WarehouseDefinition(Context& cx) : cx_(cx) {
  close_all(cx);
  if (!cx.session) store::attach_session(cx);
  if (!open_list(cx, "S")) return;
  list_read_ = true;
  store::Session& s = *cx.session;
  s.scan(*s.area(s.area_of("MGS")), [&] {
    int n = number_of(s);
    if (n >= 1 && n <= kWarehouses) held_[static_cast<size_t>(n)] = true;
    return true;
  });
  close_list(cx);
}

std::string WarehouseDefinition::caption(int n) const {
  return list_read_ ? std::to_string(n) : "01";
}

int WarehouseDefinition::chosen_count() const {
  int c = 0;
  for (bool b : chosen_) c += b;
  return c;
}

void WarehouseDefinition::toggle(int n) {
  if (n < 1 || n > kWarehouses || !enabled(n)) return;
  chosen_[static_cast<size_t>(n)] = !chosen_[static_cast<size_t>(n)];
}

bool WarehouseDefinition::add_chosen() {
  if (!open_list(cx_, "E")) return false;
  store::Session& s = *cx_.session;
  for (uint32_t r = 1; r <= s.reccount("MGS"); ++r)
    if (s.go(r, "MGS") && !s.deleted("MGS") && number_of(s) == 0) s.delete_record("MGS");
  s.pack("MGS");
  std::array<bool, kWarehouses + 1> there{};
  s.scan(*s.area(s.area_of("MGS")), [&] {
    int n = number_of(s);
    if (n >= 1 && n <= kWarehouses) there[static_cast<size_t>(n)] = true;
    return true;
  });
  s.select("MGS");
  for (int n = 1; n <= kWarehouses; ++n) {
    if (!chosen(n) || there[static_cast<size_t>(n)]) continue;
    app_bl(cx_);
    s.replace("MGS", {{"magazyn", Value(n)}, {"nazwa", Value("Magazyn nr. " + text::str(n, 2))}});
  }
  close_list(cx_);
  return true;
}

void WarehouseDefinition::finish() {
  if (chosen_count() == 0 || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy rzeczywiście chcesz utworzyć wskazane magazyny?",
                               "Zakładanie nowego magazynu"))
    return;
  // Nothing was added when the list could not be had alone: say so, and
  // leave VERSION.MEM, since the data still match the version.
  if (!add_chosen()) {
    cx_.dialogs->tell(
        "Nie mogę otworzyć listy magazynów na wyłączność, nie założyłem żadnego magazynu...",
        "Nic z tego...");
    return;
  }
  cx_.dialogs->tell("Założyłem, teraz skorzystaj z opcji weryfikacja struktur", "Gotowe...");
  std::error_code ec;
  std::filesystem::remove(data_file(cx_, "VERSION.MEM"), ec);
}

}  // namespace qel::data
