// The automatic-order window zam_aut ("Zamówienia automatyczne"), modal,
// opened by the supplier orders window with a supplier and the record of
// its order header: the options of the five modes with their presets, the
// proposal ZM_TMP in a grid with its value, the row details, zeroing, the
// kept proposal of the warehouse, the item analysis panel and acceptance.
// The layout is zam_aut_window.ui; the computation is proposal.h's.
#pragma once
#include <QPointer>
#include <memory>
#include <string>

#include "orders/proposal.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class ZamAutWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
class OptionGroup;
}  // namespace qel::ui

namespace qel::orders {

class ZamAutWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamAutWindow(Context& cx, double ktr, uint32_t rek, QWidget* parent = nullptr);
  ~ZamAutWindow() override;

  int mode() const { return mode_; }
  int sub_mode() const { return tryb_; }
  ProposalOptions options() const;
  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void select_mode(int n);
  Q_INVOKABLE void zmien_tryb();
  Q_INVOKABLE void licz();
  Q_INVOKABLE void akceptuj();
  Q_INVOKABLE void poprzednia();
  Q_INVOKABLE void rezygnacja();
  Q_INVOKABLE void show_row();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void zeruj();
  Q_INVOKABLE void analiza();
  Q_INVOKABLE void auto_analiza();  // the right click on "Analiza"
  Q_INVOKABLE void supplier_name();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void connect_controls();
  void refresh_grid();
  void closing();
  void fill_panel(double ind, const std::string& kdp);

  Context& cx_;
  double ktr_;
  uint32_t rek_;
  int mode_ = 3, tryb_ = 0;
  bool auto_ = false, stop_ = false, closed_ = false;
  std::unique_ptr<Ui::ZamAutWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  ui::OptionGroup *opc_typ2_ = nullptr, *opc_typ3_ = nullptr, *opc_dst_ = nullptr,
                  *opc_zlec_ = nullptr, *opc_odb_ = nullptr, *opc_okres_ = nullptr,
                  *opc_hnd_ = nullptr;
  // The analysis panel: a value label per figure, by object name.
  std::unique_ptr<ui::AliasGridSource> subst_src_;
  ui::GridView* subst_ = nullptr;  // the substitutes over ZMN_TMP
};

void register_zam_aut(Registry& r);

}  // namespace qel::orders
