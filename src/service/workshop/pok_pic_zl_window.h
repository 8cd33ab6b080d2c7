// The photos of a service order, pok_pic_zl: modal, eight frames Image1 ...
// Image8 of the slots; a click attaches a file to a free slot or shows a
// filled one in the viewer; every 5 seconds without a viewer the focus goes
// to "Rezygnacja".
#pragma once
#include <array>

#include "platform/ui/window.h"
#include "service/workshop/order_photos.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

class QLabel;
class QPushButton;

namespace qel::ui {
class ClockTimer;
}

namespace qel::service {

class PokPicZlWindow : public ui::Window {
  Q_OBJECT

 public:
  PokPicZlWindow(Context& cx, double zlecenie);

  OrderPhotos& photos() { return photos_; }
  void frame_clicked(int slot);
  void tick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void show_frame(int slot, const std::filesystem::path& f);

  Context& cx_;
  OrderPhotos photos_;
  std::array<QLabel*, kPhotoSlots> frames_{};
  QPushButton* end_ = nullptr;
  ui::ClockTimer* timer_ = nullptr;
};

void register_pok_pic_zl(Registry& r);

}  // namespace qel::service
