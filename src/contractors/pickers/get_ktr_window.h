// The contractor picker and browser get_ktr ("Znajdź odbiorcę" / "Znajdź
// dostawcę") over one contractor file: the list with its search as typed
// and "szukaj", the detail panel of the current contractor, the document
// lists FV_TMP and FN_TMP, customer-relation records, and the record work
// (quick creation, a supplier from a customer, deletion, change of code,
// the consistency check, removal of a stray document header). As a picker
// (mode 1, modal) it writes the glob_* results when the user picks; as a
// browser (mode 0) it stays open under get_kl_obj. The layout is
// get_ktr_window.ui; the work is in the files beside it.
#pragma once
#include <QPointer>
#include <memory>
#include <string>

#include "contractors/pickers/search.h"
#include "contractors/records/kind.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class GetKtrWindow;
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

class GetKtrWindow : public ui::Window {
  Q_OBJECT

 public:
  // mode 1 picker, 0 browser; `card_on_double`: a double click opens the card.
  GetKtrWindow(Context& cx, int mode, const std::string& kind, bool card_on_double,
               QWidget* parent = nullptr);
  ~GetKtrWindow() override;

  Kind kind() const { return kind_; }
  bool entry_mode() const { return entry_; }
  ui::GridView* grid() const { return grid_; }
  ui::GridView* documents() const { return grid_fv_; }
  ui::GridView* unpaid() const { return grid_fn_; }

  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void ok();
  Q_INVOKABLE void enter();  // Enter in the list
  Q_INVOKABLE void double_click();
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void szczegoly();
  Q_INVOKABLE void dokumenty();
  Q_INVOKABLE void strefa();
  Q_INVOKABLE void pokaz_crm();
  Q_INVOKABLE void odswiezanie();  // "nie odświeżaj listy" clicked
  Q_INVOKABLE void import_danych();
  Q_INVOKABLE void weryfikacja();
  Q_INVOKABLE void zaloz_nowego();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void utworz_dostawce();
  Q_INVOKABLE void usun();            // right click on the list
  Q_INVOKABLE void zmien_kod();       // right click on the code
  Q_INVOKABLE void kod_opuszczony();  // the code field left
  Q_INVOKABLE void nip_wpisany();     // a keystroke in the tax number
  Q_INVOKABLE void nip_opuszczony();  // the tax number left
  Q_INVOKABLE void usun_naglowek();   // right click on "Wystawione faktury"
  Q_INVOKABLE void odswiez_panel();
  Q_INVOKABLE void szukaj_wpisany();   // the search text changed
  Q_INVOKABLE void order_by(int tag);  // 1 code, 2 short name

 protected:
  void activated() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void build_grids();
  void connect_controls();
  void status_clicked(QCheckBox* box);
  void vip_clicked(QCheckBox* box);
  void set_panel_editable(bool on);
  void redraw();
  void pick();
  void open_card();
  std::string names_joined(const char* between) const;

  Context& cx_;
  Kind kind_;
  int mode_;
  bool card_on_double_;
  bool entry_ = false;
  bool filling_ = false;
  bool dbl_ = false;
  bool central_found_ = false;
  std::string central_nip_, central_fields_[6];
  TextSearch text_search_;
  std::unique_ptr<Ui::GetKtrWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_, fv_source_, fn_source_;
  ui::GridView* grid_ = nullptr;
  ui::GridView* grid_fv_ = nullptr;
  ui::GridView* grid_fn_ = nullptr;
};

// DO get_ktr WITH mode, kind [, card]: the browser opened under get_kl_obj
// (an open one gets the focus in its search field instead), or the picker
// shown modally.
void register_get_ktr(Registry& r);

}  // namespace qel::contractors
