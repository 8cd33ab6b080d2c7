/*
 * Keeps the CRM list's state and works on the session's CRM area for the window. The ticked box
 * picks the index tag, draw() puts the area in descending order and places it on the first task or
 * on the first one of the set day, and the methods that follow read whichever record is current
 * there. Since dialogs and record routines share that area, record numbers are noted first and
 * gone back to afterwards. open() comes before the rest, as it merges the inbox and draws the
 * list.
 */
#include "crm/desk/crm_desk.h"

#include <memory>

#include "crm/desk/reverse_order.h"
#include "crm/inbox/inbox_merge.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/documents/payments.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string six(double v) {
  return text::str(v, 6);
}

}  // namespace

CrmDesk::CrmDesk(Context& cx) : cx_(cx) {}

void CrmDesk::open(Date day) {
  // Merged first, so the caption and the list are both taken from the state after the merge.
  merge_inbox(cx_);
  caption_ = inbox_caption(cx_);
  day_ = day;
  draw();
}

void CrmDesk::tick(int b, bool on) {
  // At most one box is on. From 1,0,0, tick(2, true) gives 0,0,1; tick(2, false) then gives 0,0,0,
  // because switching off leaves the others as they are.
  for (int i = 0; i < 3; ++i) boxes_[static_cast<size_t>(i)] = i == b ? on : on ? false : box(i);
  day_ = Date();
  draw();
}

std::string CrmDesk::boxes_digits() const {
  std::string d;
  for (bool b : boxes_) d += b ? "1" : "0";
  return d;
}

int CrmDesk::order() const {
  if (boxes_[kWaiting]) return 5;
  if (boxes_[kInProgress]) return 6;
  if (boxes_[kDone]) return 7;
  return 4;
}

void CrmDesk::draw() {
  if (!cx_.session) return;
  store::Session& s = *cx_.session;
  store::WorkArea* wa = shell::lib::open_area(s, kCrm);
  if (!wa || !wa->indexes) return;
  // Removed before the positioning, so that go_top() and the seek can reach every task.
  s.set_filter(*wa, {}, {});
  const int tag = order();
  if (!wa->indexes->tag(tag)) return;
  // Reversed, the tag's greatest key comes first, so go_top() lands on the latest one.
  s.set_order(*wa, std::make_unique<ReverseTagOrder>(*wa->indexes, *wa->table, tag));
  s.go_top(kCrm);
  if (day_.empty()) return;
  // The first task of the day in the descending list: the last of its keys.
  if (!s.seek(*wa, Value(text::dtoc(day_)))) return;
  const uint32_t hit = s.recno(kCrm);
  uint32_t at = hit;
  // Stepping back in the descending list climbs through the equal dates. With the rows 18th, 17th
  // (A), 17th (B), the seek for the 17th hits B, the loop reaches A, then leaves the day; the
  // final go() returns to A.
  while (s.skip(-1, kCrm) && !s.bof(kCrm) && trade::val(s, kCrm, "termin").date() == day_)
    at = s.recno(kCrm);
  s.go(at, kCrm);
}

void CrmDesk::keep_order() {
  if (!cx_.session) return;
  store::WorkArea* wa = shell::lib::open_area(*cx_.session, kCrm);
  if (!wa || !wa->indexes || !wa->indexes->tag(order())) return;
  // Gives null for no order or one of another class, and then a new order is set. One already
  // reversed on the right tag is left alone.
  auto* now = dynamic_cast<ReverseTagOrder*>(wa->order.get());
  if (now && now->number() == order()) return;
  cx_.session->set_order(*wa, std::make_unique<ReverseTagOrder>(*wa->indexes, *wa->table, order()));
}

// 0 covers a missing session, an area that can't be opened and the end of the list. The methods
// here test it before they read a field of the task.
uint32_t CrmDesk::current() {
  if (!cx_.session || !shell::lib::open_area(*cx_.session, kCrm) || cx_.session->eof(kCrm))
    return 0;
  return cx_.session->recno(kCrm);
}

DeskButtons CrmDesk::buttons() {
  DeskButtons b;
  if (!current()) return b;
  store::Session& s = *cx_.session;
  const std::string st = text::alltrim(trade::txt(s, kCrm, "status"));
  // An empty user_rej counts as nobody's task, even when has_user is empty as well and the two
  // would compare equal.
  const bool own = text::alltrim(trade::txt(s, kCrm, "user_rej")) ==
                       text::alltrim(trade::var_text(cx_, "has_user")) &&
                   !text::alltrim(trade::txt(s, kCrm, "user_rej")).empty();
  b.take = st == "NEW";
  b.realise = st == "AKT";
  b.correct = (st == "NEW" || st == "AKT") && own;
  // An "AKT" task of the user's own with kategoria 5 can be realised and corrected but not
  // deleted; remove() refuses it too.
  b.remove = b.correct && trade::num(s, kCrm, "kategoria") != 5;
  return b;
}

DeskPanel CrmDesk::panel() {
  DeskPanel p;
  const uint32_t rec = current();
  if (!rec) return p;
  store::Session& s = *cx_.session;
  if (text::alltrim(trade::txt(s, kCrm, "status")) == "OLD") {
    complete_done(cx_, rec);
    // complete_done() may move the area, and the fields below must come from the same task.
    s.go(rec, kCrm);
  }
  const TaskFields f = fields_of(cx_, kCrm);
  p.day_caption = "dzień: (" + text::right(text::dtoc(f("termin").date()), 8) + ")";
  p.client = f("kontrahent").number();
  p.task = task_box(f);
  p.closing = closing_box(f);
  p.history = history_box(cx_, f);
  p.osoba = f("osoba").text();
  p.tel = f("tel_osoba").text();
  p.card = client_card(cx_, f("typ_kontr").text(), p.client);
  // Only a "NEW" task opens the box for typing, starting with the user's name; with another status
  // it shows the stored tresc_akt.
  if (text::alltrim(f("status").text()) == "NEW") {
    p.take_over_editable = true;
    p.take_over =
        person_name(trade::var_text(cx_, "has_imie"), trade::var_text(cx_, "has_nazwisko"));
  } else {
    p.take_over = f("tresc_akt").text();
  }
  return p;
}

// Only builds the text; nothing is written to the task.
std::string CrmDesk::acting_line(const std::string& label) {
  return text::ttoc(cx_.clock().now()) + "  " + label +
         trade::def_user(cx_, text::alltrim(trade::var_text(cx_, "has_user")));
}

bool CrmDesk::take(const std::string& comment) {
  const uint32_t rec = current();
  if (!rec) return false;
  if (text::alltrim(comment).empty()) {
    if (cx_.dialogs) cx_.dialogs->tell("Powinieneś wpisać jakiś komentarz...", "Nic z tego...", 4);
    return false;
  }
  const Outcome o = take_task(cx_, rec, comment, cx_.clock().now());
  if (o != Outcome::Done && cx_.dialogs) cx_.dialogs->tell(outcome_text(o), "Nic z tego...", 4);
  return o == Outcome::Done;
}

bool CrmDesk::remove() {
  const uint32_t rec = current();
  if (!rec) return false;
  store::Session& s = *cx_.session;
  // Repeated here because remove() can be called without asking buttons() first.
  if (trade::num(s, kCrm, "kategoria") == 5) {
    if (cx_.dialogs)
      cx_.dialogs->tell("Zapisów typu 'reklamacja' nie można kasować...", "Nic z tego...", 4);
    return false;
  }
  std::string question = "Czy jesteś przekonany, że chcesz skasować ten zapis?!";
  // A filled time_prev means the task has a predecessor, so the question warns that this one goes
  // back to 'w toku'.
  if (!trade::val(s, kCrm, "time_prev").datetime().empty())
    question +=
        "\nSpowoduje to przywrócenie statusu 'w toku' zadaniu będącemu poprzednikiem "
        "kasowanego";
  // Without a dialog service nobody can agree, so nothing is deleted.
  if (!cx_.dialogs || !cx_.dialogs->ask_yes_no(question, "KASOWANIE ZAPISU")) return false;
  const Outcome o = delete_task(cx_, rec, cx_.clock().now());
  s.go(rec, kCrm);
  if (o != Outcome::Done) cx_.dialogs->tell(outcome_text(o), "Nic z tego...", 4);
  return o == Outcome::Done;
}

// For "PIL" the key plays no part in the comparison. Otherwise a different kind or key closes the
// open list before the new one runs, so obj_flt holds one list at a time.
void CrmDesk::view(const std::string& kind, const std::string& key) {
  if (cx_.windows && cx_.windows->is_open("obj_flt") && kind == last_kind_ &&
      (kind == "PIL" || key == last_key_)) {
    cx_.windows->bring_to_front("obj_flt");
  } else {
    if (cx_.windows) cx_.windows->close("obj_flt");
    last_kind_ = kind;
    last_key_ = key;
    shell::lib::run_or_tell(cx_, "crm_flt", {Value(kind), Value(key), Value(boxes_digits())});
  }
  // With the day empty, the caller's next draw() starts at the top of the list.
  day_ = Date();
}

std::string CrmDesk::key_today() const {
  return text::dtoc(cx_.clock().now().date());
}
// Without a current task this is the text of an empty date, so the view still gets a key.
std::string CrmDesk::key_of_day() {
  return current() ? text::dtoc(trade::val(*cx_.session, kCrm, "termin").date())
                   : text::dtoc(Date());
}
std::string CrmDesk::key_client() {
  return six(current() ? trade::num(*cx_.session, kCrm, "kontrahent") : 0);
}
std::string CrmDesk::key_category() {
  return six(current() ? trade::num(*cx_.session, kCrm, "kategoria") : 0);
}
std::string CrmDesk::key_mine() {
  return six(trade::var_num(cx_, "has_prac"));
}
std::string CrmDesk::key_contract() {
  return current() ? trade::txt(*cx_.session, kCrm, "kontr_kat") : std::string();
}

}  // namespace qel::crm
