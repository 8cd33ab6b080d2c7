// The CRM window's state and work without its widgets: the day, the three
// status boxes, the order the list is drawn in, the detail panel of the
// current task, the buttons a task allows, taking for realisation,
// deletion, and the one filtered list the window keeps.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "crm/records/task_view.h"
#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::crm {

enum Box { kWaiting = 0, kInProgress = 1, kDone = 2 };

struct DeskPanel {
  std::string day_caption;  // "dzień: (yy.mm.dd)"
  double client = 0;
  std::string task, take_over, closing, history, osoba, tel;
  bool take_over_editable = false;
  ClientCard card;
};

struct DeskButtons {
  bool take = false, realise = false, correct = false, remove = false;
};

class CrmDesk {
 public:
  explicit CrmDesk(Context& cx);

  // The opening: the inbox merged, the caption set, the list drawn at `day`.
  void open(Date day);
  const std::string& caption() const { return caption_; }

  Date day() const { return day_; }
  void set_day(Date d) { day_ = d; }
  bool box(int b) const { return boxes_[static_cast<size_t>(b)]; }
  // Ticking one box clears the others; any change empties the day and redraws.
  void tick(int b, bool on);
  // "1"/"0" for the three boxes in their order.
  std::string boxes_digits() const;

  // The tag the list runs by (descending): 5, 6, 7 by the ticked box, else 4.
  int order() const;
  // Draws the list: no filter, the order, the first task (of the day when set).
  void draw();
  // Puts the list's descending order back where a lookup set another one;
  // the current record stays.
  void keep_order();
  // The current task's record number; 0 when the list has none.
  uint32_t current();

  DeskButtons buttons();
  // The panel of the current task; an "OLD" task is completed first.
  DeskPanel panel();
  // The history line while a dialog corrects or registers ("Koryguje: ", "Rejestruje: ").
  std::string acting_line(const std::string& label);

  // Take for realisation; false (told, nothing written) without a comment
  // or when another station moved the task.
  bool take(const std::string& comment);
  // Deletion with its question; true when the task was deleted.
  bool remove();

  // The filtered list of `kind` and `key`: reused when the one opened last
  // is still open with the same kind and key ("PIL": the kind), else a new one.
  void view(const std::string& kind, const std::string& key);
  // The view button keys.
  std::string key_today() const;
  std::string key_of_day();
  std::string key_client();
  std::string key_category();
  std::string key_mine();
  std::string key_contract();

 private:
  Context& cx_;
  std::string caption_ = "Relacje z klientami";
  Date day_;
  std::array<bool, 3> boxes_{};
  std::string last_kind_, last_key_;
};

}  // namespace qel::crm
