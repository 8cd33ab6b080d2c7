// The suite contractor picker get_kli ("Znajdź odbiorcę" / "dostawcę" /
// "pracownika") over customers, suppliers or staff, chosen by the kind
// letter at opening: the five-column list with its search as typed and
// "szukaj", the details of the current record, the choice written to the
// glob_* results, and a new record or the names of a record without any
// entered in place. The layout is get_kli_window.ui; the work on the file
// is in kli_file.h.
#pragma once
#include <memory>
#include <string>

#include "contractors/suite/kli_file.h"
#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class GetKliWindow;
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

class GetKliWindow : public ui::Window {
  Q_OBJECT

 public:
  enum class State { Browsing, NewRecord, Completion };

  // `type` 1 modal, 0 modeless; `kind` "O", "D" or another letter (staff).
  GetKliWindow(Context& cx, int type, const std::string& kind, QWidget* parent = nullptr);
  ~GetKliWindow() override;

  SuiteKind kind() const { return kind_; }
  State state() const { return state_; }
  ui::GridView* grid() const { return grid_; }
  // A box the search as typed marked red.
  bool marked(const char* box) const;

  Q_INVOKABLE void szukaj();
  Q_INVOKABLE void ok();
  Q_INVOKABLE void enter();  // Enter or a double click in the list
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void zaloz_nowego();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void pobierz();
  Q_INVOKABLE void bufor();
  Q_INVOKABLE void odswiez();          // the detail refresh
  Q_INVOKABLE void szukaj_wpisany();   // the search text changed
  Q_INVOKABLE void nip_wpisany();      // a keystroke in the tax number
  Q_INVOKABLE void nip_opuszczony();   // the tax number left
  Q_INVOKABLE void order_by(int tag);  // 1 code, 2 short name

 protected:
  void activated() override;

 private:
  void build_grid();
  void connect_controls();
  void redraw();
  void set_marks(Hit h);
  void open_boxes(std::initializer_list<const char*> names);
  void show_contact(bool on);
  void set_info_colour(int r, int g, int b);
  void offer_buffer();
  KliEntry entry() const;

  Context& cx_;
  SuiteKind kind_;
  int type_;
  State state_ = State::Browsing;
  double shown_code_ = 0;
  bool drawing_ = false;
  bool central_found_ = false;
  std::string central_nip_, central_fields_[6];
  KliTextSearch text_search_;
  std::unique_ptr<Ui::GetKliWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// get_kli (procedure and window class): DO get_kli WITH type, kind. The
// class also takes the caption and the file's alias, as the lookups' picker
// (znajdz_kli) shows it.
void register_get_kli(Registry& r);

}  // namespace qel::contractors::suite
