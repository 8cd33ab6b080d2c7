// The closure view zamien_pok ("Zamienniki") of a goods' substitutes, which
// the register's "szczegóły" opens. Modal, centred, without a close box; Esc
// closes it; a double click on a row hands its code back in glob_kod_prod.
// The work is substitute_closure.h's.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"

class QLabel;

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class ZamienPokWindow : public ui::Window {
  Q_OBJECT

 public:
  ZamienPokWindow(Context& cx, double ind, const std::string& kdp, QWidget* parent = nullptr);
  ~ZamienPokWindow() override;

  ui::GridView* grid() const { return grid_; }
  QLabel* start_line() const { return start_; }

  Q_INVOKABLE void kolejnosc();

  void done(int r) override;

 private:
  Context& cx_;
  int caller_order_ = 0;
  bool restored_ = false;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QLabel* start_ = nullptr;
};

}  // namespace qel::catalogue
