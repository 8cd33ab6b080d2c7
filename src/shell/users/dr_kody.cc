#include "shell/users/dr_kody.h"

#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/resources.h"
#include "shell/services/printer_choice.h"
#include "shell/services/state.h"
#include "shell/users/users_table.h"

namespace qel::shell::users {

namespace {

constexpr const char* kLayout = "dr_kody.xml";

// opis_sys lives only while the printout runs, as a private variable would.
class PrivateVar {
 public:
  PrivateVar(vars::VarStore& v, std::string name, Value value) : v_(v), name_(std::move(name)) {
    if (v_.exists(name_)) old_ = v_.get(name_);
    v_.set(name_, std::move(value));
  }
  ~PrivateVar() {
    if (old_)
      v_.set(name_, *old_);
    else
      v_.release(name_);
  }

 private:
  vars::VarStore& v_;
  std::string name_;
  std::optional<Value> old_;
};

}  // namespace

std::filesystem::path users_layouts(const Context& cx) {
  return lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "users", [](const std::filesystem::path& t) {
             std::error_code ec;
             return std::filesystem::exists(t / kLayout, ec);
           }});
}

std::optional<report::Document> dr_kody(Context& cx, const std::string& opis_sys) {
  if (!open_kody(cx)) return std::nullopt;
  auto layout = report::read_layout(users_layouts(cx) / kLayout, cx.errors());
  if (!layout) return std::nullopt;
  store::Session& s = *cx.session;
  const std::filesystem::path folder = std::filesystem::current_path();
  s.set_order(*s.area(kKody), 1);
  s.go_top(kKody);
  PrivateVar opis(*cx.vars, "opis_sys", Value(opis_sys));
  report::AliasReportData rows(cx, {}, std::string(kKody));
  auto doc = report::render(*layout, rows);
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return doc;
}

bool dr_kody_pdf(Context& cx, const std::string& opis_sys, const std::filesystem::path& file) {
  auto doc = dr_kody(cx, opis_sys);
  return doc && report::write_pdf(*doc, file, cx.errors());
}

bool dr_kody_print(Context& cx, const std::string& opis_sys) {
  if (!cx.dialogs) return false;
  services::State& st = services::state(cx);
  const auto chosen = cx.dialogs->choose_printer(services::printer_request(cx));
  if (!chosen) return false;
  auto doc = dr_kody(cx, opis_sys);
  return doc && st.printers && report::print_to(*doc, *chosen, *st.printers, cx.errors());
}

}  // namespace qel::shell::users
