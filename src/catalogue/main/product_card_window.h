// The product card pok_tow: one product of CN with its stock card in the
// current warehouse, opened modally on the product CN stands on. Its states:
// viewing; editing the record ("popraw"/"zapisz"); editing the currency row
// (the second pair); correcting the available stock ("Akt"/"Zap"). Every
// action ends with the display refresh pole_ref (card_view.h), whose values
// the controls show. The layout is product_card.ui.
#pragma once
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/main/card_view.h"
#include "platform/ui/window.h"

class QFrame;

namespace Ui {
class ProductCard;
}
namespace qel {
class Context;
}

namespace qel::catalogue {

class ProductCard : public ui::Window {
  Q_OBJECT

 public:
  explicit ProductCard(Context& cx, QWidget* parent = nullptr);
  ~ProductCard() override;

  const CardView& view() const { return view_; }
  bool editing() const { return editing_; }
  // The shapes of the last graph: {x, height} of each average-stock bar.
  std::vector<std::pair<int, int>> stock_bars() const;

  Q_INVOKABLE void pole_ref();
  Q_INVOKABLE void pole_graf();
  Q_INVOKABLE void prev();
  Q_INVOKABLE void next();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void popraw2();
  Q_INVOKABLE void zapisz2();
  Q_INVOKABLE void akt();
  Q_INVOKABLE void zap();
  Q_INVOKABLE void zero();
  Q_INVOKABLE void period(const QString& kind);
  // "Pokaż wszystkie magazyny".
  Q_INVOKABLE void survey();
  // A click on the picture: another picture file chosen (its name stored).
  Q_INVOKABLE void choose_picture();
  // "?" of the currency section: the tariff picker.
  Q_INVOKABLE void tariff();
  // The picture's file as found in the picture folder ("" without a name).
  std::string picture_path() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void connect_controls();
  void german_labels();
  void season_tips();
  void fill();
  void fill_product();
  void set_browsing(bool on);
  void set_editable(bool on);
  CardForm read_form() const;
  void draw_graph();
  void typed_net();
  void typed_gross();
  void status_box(const char* ticked);
  void run(const char* name, bool refresh_after);
  std::string text_of(const char* name) const;
  double number_of(const char* name) const;
  void put(const char* name, const std::string& text);

  Context& cx_;
  std::unique_ptr<Ui::ProductCard> ui_;
  CardView view_;
  std::string kind_ = "D";
  bool editing_ = false;
  bool editing_currency_ = false;
  bool filling_ = false;
  std::vector<QPointer<QFrame>> shapes_;
};

// The procedure pok_tow: the card shown modally (without a display it opens,
// refreshes once and closes as Esc would).
bool show_product_card(Context& cx);

}  // namespace qel::catalogue
