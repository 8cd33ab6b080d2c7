#include "platform/report/alias_report_data.h"

#include "platform/report/layout.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::report {

AliasReportData::AliasReportData(Context& cx, std::string for_condition, std::string alias)
    : cx_(cx),
      env_(std::make_unique<store::StoreEnv>(cx)),
      for_text_(std::move(for_condition)),
      alias_(text::upper(alias)) {}

AliasReportData::~AliasReportData() = default;

bool AliasReportData::prepare(const Layout& layout) {
  store::Session& s = *cx_.session;
  ready_ = false;
  if (alias_.empty()) alias_ = text::upper(layout.alias);
  store::WorkArea* wa = s.area(alias_);
  if (!wa) {
    if (alias_.empty())
      cx_.errors().raise(err::kNoTable, error_text(err::kNoTable), "REPORT FORM " + layout.name);
    else
      cx_.errors().raise(err::kAliasNotFound, "Nie znaleziono aliasu " + alias_ + ".",
                         "REPORT FORM " + layout.name);
    return false;
  }
  alias_ = wa->alias;
  area_ = wa->number;
  for (const std::string& name : layout.variables) {
    if (cx_.vars->exists(name)) continue;
    cx_.errors().raise(err::kVariableNotFound, "Nie znaleziono zmiennej " + text::upper(name) + ".",
                       "REPORT FORM " + layout.name);
    return false;
  }
  if (!for_text_.empty()) {
    for_ = expr::Expression::compile(for_text_, cx_.errors());
    if (!for_) return false;
  }
  started_ = failed_ = false;
  rows_ = 0;
  ready_ = true;
  return true;
}

bool AliasReportData::passes() {
  if (!for_) return true;
  store::AreaGuard cur(*cx_.session, area_);
  std::optional<bool> ok = for_->test(*env_);
  if (!ok) failed_ = true;
  return ok.value_or(false);
}

bool AliasReportData::next() {
  store::Session& s = *cx_.session;
  if (!ready_ || failed_ || !s.area(area_)) return false;
  if (!started_) {
    started_ = true;
    if (!s.go_top(alias_)) return false;
  } else if (!s.eof(alias_) && !s.skip(1, alias_)) {
    return false;
  }
  for (; !s.eof(alias_); s.skip(1, alias_)) {
    if (passes()) {
      ++rows_;
      return true;
    }
    if (failed_) return false;
  }
  return false;
}

std::optional<Value> AliasReportData::evaluate(std::string_view expression) {
  auto it = compiled_.find(expression);
  if (it == compiled_.end())
    it = compiled_
             .emplace(std::string(expression), expr::Expression::compile(expression, cx_.errors()))
             .first;
  if (!it->second) return std::nullopt;
  store::AreaGuard cur(*cx_.session, area_);
  return it->second->evaluate(*env_);
}

std::optional<Value> AliasReportData::field(std::string_view name) {
  if (std::optional<Value> v = cx_.session->field(alias_, name)) return v;
  return evaluate(name);
}

}  // namespace qel::report
