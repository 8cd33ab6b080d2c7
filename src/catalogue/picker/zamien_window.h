// The substitutes register window zamien ("Zamienniki"), whose "szczegóły"
// opens the closure view zamien_pok (zamien_pok_window.h), and the
// registration of both. Modal, centred, without a close box; Esc closes it;
// a double click on a row hands its code back in glob_kod_prod. The work is
// substitute_register.h's.
#pragma once
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/picker/substitute_register.h"
#include "platform/ui/window.h"

class QPushButton;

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

class ZamienWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamienWindow(Context& cx, double ind, const std::string& kdp, QWidget* parent = nullptr);
  ~ZamienWindow() override;

  ui::GridView* grid() const { return grid_; }
  ui::TextBox* box(const std::string& name) const;
  QPushButton* button(const std::string& name) const;
  PairEntry entry() const;

  Q_INVOKABLE void dopisz();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void szczegoly();
  Q_INVOKABLE void import_danych();
  Q_INVOKABLE void rodzaj();
  // What each activation does: back to the starting item's pairs.
  Q_INVOKABLE void start() { activated(); }

  void done(int r) override;

 protected:
  void activated() override;

 private:
  void build();
  void show_entry(const PairEntry& e);
  void row_changed();
  void typed(const std::string& field);
  void searched(const std::string& field, int tag);
  void after_child();

  Context& cx_;
  double ind_;
  std::string kdp_;
  int caller_order_ = 0;
  bool filling_ = false;
  bool restored_ = false;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
};

// zamien(ind, kdp), zamien_pok(ind, kdp) and zamien_dopisz(code, substitute, kind).
void register_zamien(Registry& r);

}  // namespace qel::catalogue
