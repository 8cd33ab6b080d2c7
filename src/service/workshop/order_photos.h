// The eight photo slots pic_1 ... pic_8 of a service order (pok_pic_zl)
// without the window. The order is found by its number on ZLC's second tag.
// A slot is emptied at opening only when its folder can be reached and the
// file is gone: a share that is down at the moment keeps its photos.
#pragma once
#include <array>
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::service {

inline constexpr int kPhotoSlots = 8;

class OrderPhotos {
 public:
  OrderPhotos(Context& cx, double zlecenie);

  // Finds the order and clears the slots whose files are gone.
  void open();
  bool found() const { return rec_ != 0; }
  uint32_t record() const { return rec_; }
  // The slot's path as stored, trimmed ("" for a free slot); slots from 1.
  std::string stored(int slot);
  // The native file of the slot when it exists; empty otherwise.
  std::filesystem::path file(int slot);
  // A click on a frame: a free slot (or one whose file is gone) asks for a
  // file and stores what was chosen ("" when cancelled); a filled one is
  // shown in the viewer. Gives the file now in the slot.
  std::filesystem::path click(int slot);

 private:
  bool write(int slot, const std::string& path);

  Context& cx_;
  double zlecenie_;
  uint32_t rec_ = 0;
  std::array<std::string, kPhotoSlots> unsaved_;  // an order not found keeps its choices here
};

}  // namespace qel::service
