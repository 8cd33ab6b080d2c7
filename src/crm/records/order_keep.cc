/*
 * Puts an alias in another order for a lookup and gives back its former order and position on
 * destruction.
 */
#include "crm/records/order_keep.h"

#include "shell/lib/areas.h"

namespace qel::crm {

OrderKeep::OrderKeep(store::Session& s, std::string alias, int tag)
    : s_(s), alias_(std::move(alias)), wa_(shell::lib::open_area(s, alias_)) {
  if (!wa_) return;
  at_end_ = wa_->eof;
  recno_ = wa_->table->recno();
  kept_ = std::move(wa_->order);
  ok_ = s_.set_order(*wa_, tag);
}

OrderKeep::~OrderKeep() {
  // An area closed or reopened meanwhile is left alone, since kept_ and recno_ belong to the
  // earlier opening.
  if (!wa_ || s_.still_open(wa_->number, wa_->opening) != wa_) return;
  s_.set_order(*wa_, std::move(kept_));
  if (!at_end_ && recno_ && recno_ <= wa_->table->record_count()) {
    s_.go(recno_, alias_);
  } else {
    // Restores the end-of-file position, past the last record.
    s_.go_bottom(alias_);
    if (!s_.eof(alias_)) s_.skip(1, alias_);
  }
}

}  // namespace qel::crm
