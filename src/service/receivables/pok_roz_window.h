// pok_roz: a contractor's receivables in both systems. Modal; "Rezygnacja"
// and Esc close it. The documents are read at the first activation.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/receivables/receivables.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui
namespace Ui {
class PokRozWindow;
}

namespace qel::service {

class PokRozWindow : public ui::Window {
  Q_OBJECT

 public:
  PokRozWindow(Context& cx, double kod);
  ~PokRozWindow() override;

  Receivables& model() { return model_; }
  ui::GridView* documents() const { return roz_; }
  // The first activation's reading (later activations keep what is shown).
  void read();

 protected:
  void activated() override;

 private:
  Context& cx_;
  Receivables model_;
  std::unique_ptr<Ui::PokRozWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> roz_src_, fone_src_, rozr_src_;
  ui::GridView* roz_ = nullptr;
  ui::GridView* fone_ = nullptr;
  ui::GridView* rozr_ = nullptr;
  bool read_ = false;
};

void register_pok_roz(Registry& r);

}  // namespace qel::service
