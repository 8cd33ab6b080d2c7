// The supplier card's page "Ostatnie zakupy": the supplier's purchase lines
// of the current warehouse in a period, printed with the layout lista_zak
// and copied beforehand to zakupy_<code>_<from>_<to>.xls when asked.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "contractors/card/card_page.h"
#include "contractors/card/purchases.h"
#include "platform/report/document.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

// The list printed with lista_zak: d_od, d_do and akt_dost set, the rows in
// a cursor P_ZAK closed afterwards.
std::optional<report::Document> purchases_document(Context& cx, double code,
                                                   const std::string& supplier, Date from, Date to,
                                                   const std::vector<PurchaseRow>& rows);

class SupplierPurchasesPage : public CardPage {
  Q_OBJECT

 public:
  SupplierPurchasesPage(Context& cx, double code, QWidget* parent = nullptr);

  QCheckBox* copy_box() const { return copy_; }
  QTableWidget* list() const { return list_; }
  const std::vector<PurchaseRow>& rows() const { return rows_; }
  bool built() const { return built_; }

  // "[" + code + "] - " + names, for the printout.
  void set_supplier(const std::string& text) { supplier_ = text; }
  // An activation shows the list ("Pokaż").
  void fill() override { pokaz(); }
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void drukuj();
  // The copy box names the file it will write.
  void name_copy();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool built_ = false;
  std::string supplier_;
  std::vector<PurchaseRow> rows_;
  QTableWidget* list_ = nullptr;
  QCheckBox* copy_ = nullptr;
};

}  // namespace qel::contractors
