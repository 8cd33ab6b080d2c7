/*
 * Resolves the photo slots of one service order to files and stores new choices. open() has to run
 * first: it finds the ZLC record and remembers its number for the other methods. Without a record
 * the chosen paths live only in this object. Each read or write of a field first puts the area
 * back on the remembered record.
 */
#include "service/workshop/order_photos.h"

#include "crm/pictures/picture_viewer_window.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

std::string field(int slot) {
  return "pic_" + std::to_string(slot);
}

}  // namespace

OrderPhotos::OrderPhotos(Context& cx, double zlecenie) : cx_(cx), zlecenie_(zlecenie) {}

void OrderPhotos::open() {
  store::Session& s = *cx_.session;
  rec_ = 0;
  if (!trade::is_open(s, "ZLC") || !trade::seek_in(s, "ZLC", 2, Value(text::str(zlecenie_, 6))))
    return;
  rec_ = s.recno("ZLC");
  for (int n = 1; n <= kPhotoSlots; ++n) {
    const std::string p = stored(n);
    if (p.empty()) continue;
    const std::filesystem::path f = shell::settings::native_folder(cx_, p);
    std::error_code ec;
    // A missing file frees the slot only when its folder answers; otherwise the path stays.
    const bool reachable = std::filesystem::is_directory(f.parent_path(), ec);
    if (reachable && !std::filesystem::exists(f, ec)) write(n, "");
  }
}

std::string OrderPhotos::stored(int slot) {
  if (slot < 1 || slot > kPhotoSlots) return "";
  if (rec_ == 0) return unsaved_[slot - 1];
  store::Session& s = *cx_.session;
  if (!s.go(rec_, "ZLC")) return "";
  return text::alltrim(trade::txt(s, "ZLC", field(slot)));
}

std::filesystem::path OrderPhotos::file(int slot) {
  const std::string p = stored(slot);
  if (p.empty()) return {};
  const std::filesystem::path f = shell::settings::native_folder(cx_, p);
  std::error_code ec;
  return std::filesystem::is_regular_file(f, ec) ? f : std::filesystem::path();
}

// The slot must already be in range, as it indexes the array directly. False means that nothing
// reached the record, also when the choice was kept in memory.
bool OrderPhotos::write(int slot, const std::string& path) {
  if (rec_ == 0) {
    unsaved_[slot - 1] = path;
    return false;
  }
  store::Session& s = *cx_.session;
  if (!s.go(rec_, "ZLC")) return false;
  store::RecordLock lock(s, "ZLC");
  return lock.held() && s.replace("ZLC", {{field(slot), Value(path)}});
}

std::filesystem::path OrderPhotos::click(int slot) {
  if (slot < 1 || slot > kPhotoSlots) return {};
  if (const std::filesystem::path f = file(slot); !f.empty()) {
    // picture_caption reads the current ZLC record, so the area has to stand on this order.
    if (rec_) cx_.session->go(rec_, "ZLC");
    crm::show_picture_file(cx_, f);
    return f;
  }
  std::string chosen;
  if (cx_.dialogs)
    if (auto f = cx_.dialogs->choose_file(
            {.title = "Wyszukiwanie pliku ze zdjęciem",
             .filter = "JPG (*.jpg *.JPG)",
             .file_label = "Nazwa pliku:",
             .accept_label = "To ten plik"}))
      chosen = f->string();
  // A cancelled dialog leaves the text empty, which clears whatever path the slot still had.
  write(slot, chosen);
  return file(slot);
}

}  // namespace qel::service
