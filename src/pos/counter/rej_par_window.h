// The window rej_par ("Rejestracja obrotu paragonowego"), modal, laid out
// in rej_par_window.ui: the summary, the waiting receipts (a marked one
// red) with the lines of the selected one, and the buttons of
// receipt_posting.h; the receipt grid shows the cursor OPAR. Every activation repeats the re-check,
// which keeps the marks of the last posting attempt (rej_par_marks.h).
#pragma once
#include <memory>
#include <optional>

#include "pos/counter/receipt_posting.h"
#include "pos/counter/rej_par_cursor.h"
#include "pos/counter/rej_par_marks.h"
#include "shell/users/maly_form.h"

namespace Ui {
class RejParWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::pos {

class RejParWindow : public shell::users::MalyForm {
  Q_OBJECT

 public:
  explicit RejParWindow(Context& cx, QWidget* parent = nullptr);
  ~RejParWindow() override;

  const PostingView& view() const { return v_; }

  Q_INVOKABLE void recheck();
  Q_INVOKABLE void select_receipt(int row);
  Q_INVOKABLE void rejestruj();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void kosmos();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fill();
  void build_grid();
  void show_receipt();

  Context& cx_;
  std::unique_ptr<Ui::RejParWindow> ui_;
  PostingView v_;
  std::vector<RefusedLine> refused_;  // of the last posting attempt
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;  // over OPAR
  std::optional<WaitingReceipt> current_;
};

void register_rej_par(Registry& r);

}  // namespace qel::pos
