// The new product window new_ind, "Zakładanie kartoteki nowego towaru":
// the fields of the new record, the index proposal by one of three options,
// the code list and branch stock of the typed producer code, the template,
// the retail prices and the save. The layout is new_ind_window.ui; the work
// is new_product.h's.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "catalogue/picker/new_product.h"
#include "platform/ui/window.h"

namespace Ui {
class NewIndWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::catalogue {

class NewIndWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit NewIndWindow(Context& cx, QWidget* parent = nullptr);
  ~NewIndWindow() override;
  ui::GridView* code_list() const { return codes_; }
  NewProduct form() const;
  void show_form(const NewProduct& f);
  bool saved() const { return saved_; }

  Q_INVOKABLE void znajdz();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void dostawca();

  void done(int r) override;

 private:
  void build();
  void connect_controls();
  void apply_language();
  void code_typed();
  void price_boxes(QObject* changed);
  void prices_editable();
  void supplier_typed();
  void restore_catalogue();

  Context& cx_;
  std::unique_ptr<Ui::NewIndWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* codes_ = nullptr;
  int opening_order_ = 0;
  std::optional<uint32_t> opening_record_;
  std::optional<double> current_;
  bool filling_ = false;
  bool saved_ = false;
  bool restored_ = false;
  uint32_t saved_record_ = 0;
};

// The class new_ind, its procedure and new_ind_znajdz(option).
void register_new_ind(Registry& r);

}  // namespace qel::catalogue
