/*
 * Writes the amounts of a RateBlock into line edits and labels found by name, and decides which
 * boxes are visible. A box name is the block prefix, "n" or "v" and the slot suffix, so the window
 * has to name its boxes by the same scheme. A name that finds no box is skipped without a message.
 */
#include "deliveries/rate_block_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/core/value.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::deliveries {

namespace {

template <class W>
W* box(QWidget* w, const std::string& name) {
  return w->findChild<W*>(QString::fromStdString(name));
}

}  // namespace

std::string block_amount(double v) {
  return text::alltrim(text::transform(Value(v, 2), "999,999,999.99"));
}

void hide_slot_boxes(QWidget* window) {
  for (const char* p : {"", "k", "r"})
    for (int i = 0; i < kSlots; ++i) {
      const std::string sl = slot_suffix(i);
      // A box hidden here can come back: show_rate_block sets the visibility of the 22/23/24 and
      // 7/8/9 boxes itself.
      if (sl == "22" || sl == "7" || sl == "0" || sl == "zw" || sl == "np") continue;
      for (const char* kind : {"n", "v"})
        if (auto* e = box<QLineEdit>(window, std::string(p) + kind + sl)) e->hide();
    }
}

void show_rate_block(QWidget* window, const std::string& pre, const RateBlock& b, int main_rate) {
  const int a = pair_main(main_rate), c = pair_partner(main_rate);
  auto put = [window](const std::string& name, double v) {
    if (auto* e = box<QLineEdit>(window, name)) e->setText(QString::fromStdString(block_amount(v)));
  };
  for (int i = 0; i < kSlots; ++i) {
    put(pre + "n" + slot_suffix(i), b.net[static_cast<size_t>(i)]);
    if (i < kPositive) put(pre + "v" + slot_suffix(i), b.vat[static_cast<size_t>(i)]);
  }
  // Of these six rates just a and c stay visible: with a = 23 and c = 8 the boxes of 22, 24, 7 and
  // 9 are hidden.
  for (const int r : {22, 23, 24, 7, 8, 9})
    for (const char* kind : {"n", "v"})
      if (auto* e = box<QLineEdit>(window, pre + kind + std::to_string(r)))
        e->setVisible(r == a || r == c);
  if (auto* l = box<QLabel>(window, "lb_" + pre + "a")) l->setText(QString::number(a) + "%");
  if (auto* l = box<QLabel>(window, "lb_" + pre + "b")) l->setText(QString::number(c) + "%");
  put(pre + "ni", b.rest_net(a, c));
  put(pre + "vi", b.rest_vat(a, c));
  put(pre + "br", b.gross());
}

}  // namespace qel::deliveries
