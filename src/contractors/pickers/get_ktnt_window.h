// The contact persons window get_ktnt ("LISTA KONTAKTÓW - " + the caller's
// text) of one customer or supplier: the list, the details of the chosen
// person, new, corrected and deleted persons, the consent form, and the
// person handed back in glob_nazwa_1, glob_nazwa_2 and glob_tel on "OK",
// Enter or a double click. Opened modally under ktnt_obj. The layout is
// get_ktnt_window.ui; the work is contacts.h's.
#pragma once
#include <memory>
#include <string>

#include "contractors/records/contacts.h"
#include "platform/ui/window.h"

class QCheckBox;
class QPushButton;

namespace Ui {
class GetKtntWindow;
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

namespace qel::contractors {

class GetKtntWindow : public ui::Window {
  Q_OBJECT

 public:
  GetKtntWindow(Context& cx, const std::string& kind, double code, const std::string& caption,
                QWidget* parent = nullptr);
  ~GetKtntWindow() override;

  enum class State { Show, New, Correct };
  State state() const { return state_; }
  ui::GridView* grid() const { return grid_; }
  char variant() const;

  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void nowy();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void zgody_rodo();
  Q_INVOKABLE void ok();

 private:
  void build_grid();
  void show_person(const Person& p);
  Person read_person() const;
  void editable(bool on);
  void pair_clicked(QCheckBox* b, QCheckBox* other);

  Context& cx_;
  std::string kind_;
  double code_;
  State state_ = State::Show;
  bool filling_ = false;
  std::unique_ptr<Ui::GetKtntWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

void register_get_ktnt(Registry& r);

}  // namespace qel::contractors
