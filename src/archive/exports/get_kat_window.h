// "Kategorie dokumentów": the categories of one document kind listed, shown
// in detail, picked, created, corrected and archived.
#pragma once
#include <memory>

#include "archive/exports/categories.h"
#include "platform/ui/window.h"

namespace Ui {
class GetKatWindow;
}

namespace qel::archive::exports {

class GetKatWindow : public ui::Window {
  Q_OBJECT

 public:
  GetKatWindow(Context& cx, const std::string& kind, const std::string& range,
               QWidget* parent = nullptr);
  ~GetKatWindow() override;
  CategoryModel& model() { return model_; }
  void ok();
  void nowa();
  void koryguj();
  void zapisz();
  void usun();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fill_list();
  void show_row(int row);
  void set_editing(bool code, bool rest);
  CategoryForm typed() const;
  Context& cx_;
  CategoryModel model_;
  bool creating_ = false;
  std::unique_ptr<Ui::GetKatWindow> ui_;
};

}  // namespace qel::archive::exports
