// The window "Dokument" over the model of pok_dok.h: modal, opened by the
// archive for its current entry over the empty ROB it made.
#pragma once
#include <memory>

#include "archive/pok_dok.h"
#include "archive/view_detail.h"
#include "platform/ui/window.h"

namespace qel {
class Registry;
}

namespace Ui {
class PokDok;
}

namespace qel::ui {
class GridView;
class AliasGridSource;
}  // namespace qel::ui

namespace qel::archive {

class PokDokWindow : public ui::Window {
  Q_OBJECT

 public:
  PokDokWindow(Context& cx, ViewArgs args);
  ~PokDokWindow() override;

  DocumentView& model() { return model_; }
  ui::GridView* grid() { return grid_; }
  // The grid and the totals read again.
  void refresh();
  // What the print options give the prints.
  PrintOptions options() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void build_grid();
  void show_header();
  void show_totals();
  void later(const char* what);
  void start(const char* mode);
  void show_mode();
  void show_row();
  void correction_columns();
  void rejestruj();
  void drukuj(int mode);

  Context& cx_;
  DocumentView model_;
  std::unique_ptr<Ui::PokDok> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  bool registered_ = false;
  bool reversal_ = false;
  bool first_original_ = false;  // a storno of a registered correction
};

void register_pok_dok(Registry& r);

}  // namespace qel::archive
