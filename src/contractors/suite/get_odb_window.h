// The vehicle-sales customer picker get_odb ("Kartoteka odbiorców -
// wyszukiwanie") over that system's customer table: the seven-column list,
// the search as typed and "szukaj", the choice written to the glob_*
// results, and a new customer with its contact person and, when asked, a
// planned customer-relation event. The layout is get_odb_window.ui; the
// work on the table is in odb_file.h.
#pragma once
#include <memory>
#include <string>

#include "contractors/suite/odb_file.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class GetOdbWindow;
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

namespace qel::contractors::suite {

class GetOdbWindow : public ui::Window {
  Q_OBJECT

 public:
  // `type` 1 modal, 0 modeless (in the top left corner).
  GetOdbWindow(Context& cx, int type, QWidget* parent = nullptr);
  ~GetOdbWindow() override;

  bool entering() const { return entering_; }
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void ok();  // also a double click in the list
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void nowy();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void kart_cent();  // "?" beside the central code
  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void szukaj_wpisany();
  Q_INVOKABLE void nip_wpisany();

 protected:
  void activated() override;

 private:
  void build_grid();
  void connect_controls();
  void redraw();
  void set_open(bool on);
  std::string value(const char* name) const;

  Context& cx_;
  bool entering_ = false;
  bool drawing_ = false;
  bool central_found_ = false;
  std::string central_[6];  // nazwa, nip, nazwa_1 … 4 of the central record found
  OdbTextSearch text_search_;
  std::unique_ptr<Ui::GetOdbWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// get_odb (procedure and window class): DO get_odb WITH type.
void register_get_odb(Registry& r);

}  // namespace qel::contractors::suite
