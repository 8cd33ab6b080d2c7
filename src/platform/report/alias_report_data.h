// Report data over an alias of the table store: the rows the alias shows
// (its order and filter, deleted records hidden under SET DELETED ON) from
// the top, optionally only those a FOR condition passes; fields and the
// layout's expressions evaluated by the language on the current record,
// with the alias as the current area, and variables from the context's
// VarStore.
//
// - prepare() finds the alias (the layout's, unless one is given here; an
//   empty one means the current area), checks that every variable the
//   layout names exists and compiles the FOR condition. It fails, after
//   reporting, with 13 for an alias that is not open (52 for an empty
//   current area), 12 for a missing variable, or the compiler's number.
// - The run moves the alias's record pointer and leaves it at the end, as
//   printing a report does; the current area is what it was.
// - A FOR condition that fails on a row (reported) ends the rows there;
//   failed() tells the caller that the printout is incomplete.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/context.h"
#include "platform/report/report_data.h"
#include "platform/expr/expression.h"
#include "platform/store/store_env.h"

namespace qel::report {

class AliasReportData : public ReportData {
 public:
  // Attaches a session and a variable store to `cx` when it has none.
  explicit AliasReportData(Context& cx, std::string for_condition = {}, std::string alias = {});
  ~AliasReportData() override;

  bool prepare(const Layout& layout) override;
  bool next() override;
  std::optional<Value> evaluate(std::string_view expression) override;
  // A field of the alias; a name that is none is evaluated as an expression.
  std::optional<Value> field(std::string_view name) override;

  const std::string& alias() const { return alias_; }
  bool failed() const { return failed_; }
  int rows() const { return rows_; }

 private:
  bool passes();

  Context& cx_;
  std::unique_ptr<store::StoreEnv> env_;
  std::string for_text_;
  std::string alias_;
  int area_ = 0;
  std::optional<expr::Expression> for_;
  std::map<std::string, std::optional<expr::Expression>, std::less<>> compiled_;
  bool ready_ = false;  // prepared
  bool started_ = false;
  bool failed_ = false;
  int rows_ = 0;
};

}  // namespace qel::report
