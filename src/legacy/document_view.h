// The library's view of one document's lines, class pok_dok: the lines of
// the cursor ROB (ilosc, cenar, vat) an opener fills, with the quantity,
// net value, gross and VAT totals. It keeps its totals to itself: the
// public sales-document totals belong to a document being entered meanwhile.
#pragma once
#include <memory>
#include <string>

#include "shell/users/maly_form.h"

class QLabel;

namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::legacy {

struct DocumentTotals {
  double quantity = 0;
  double value = 0;  // Σ ilosc × cenar, unrounded
  double net = 0;    // the lines' nets rounded, per rate, added
  double vat = 0;    // each taxed rate's VAT on its whole net
  double gross = 0;
};

// Over every row of `alias`; the record stays where it was.
DocumentTotals document_totals(Context& cx, const std::string& alias);

class DocumentViewForm : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit DocumentViewForm(Context& cx, QWidget* parent = nullptr);
  ~DocumentViewForm() override;

  // The list again and its totals.
  void refresh();

 private:
  Context& cx_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QLabel* quantity_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* gross_ = nullptr;
  QLabel* vat_ = nullptr;
};

}  // namespace qel::legacy
