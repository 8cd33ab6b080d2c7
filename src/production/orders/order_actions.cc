/*
 * Closes an order in ZLC and turns an operation's product into a printed technology card.
 * print_tech_card hands the print dialog a callback that renders the card, and drops the card's
 * data only after the dialog has returned. Rendering reads the work table K_TCH that
 * make_tech_card fills. The same table names the picture files, so it has to stay open until
 * drop_tech_card has walked through it.
 */
#include "production/orders/order_actions.h"

#include <system_error>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "production/database/jux_tables.h"
#include "production/orders/production_orders.h"
#include "production/picking/material_picking.h"
#include "shell/lib/resources.h"
#include "trade/documents/print_choice.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

namespace fs = std::filesystem;
using trade::txt;

constexpr const char* kCardLayout = "kart_tch.xml";

// A folder qualifies only when it holds the layout; with the error code an unreadable path counts
// as a no instead of throwing.
fs::path layouts(const Context& cx) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "production", [](const fs::path& t) {
             std::error_code ec;
             return fs::exists(t / kCardLayout, ec);
           }});
}

}  // namespace

// The files go first, since their names are known only from the table closed at the end. A picture
// that cannot be erased does not stop the others.
void drop_tech_card(Context& cx) {
  store::Session& s = *cx.session;
  if (trade::is_open(s, kTechCard))
    for (s.go_top(kTechCard); !s.eof(kTechCard); s.skip(1, kTechCard)) {
      const std::string pic = text::alltrim(txt(s, kTechCard, "pic_name"));
      std::error_code ec;
      if (!pic.empty()) fs::remove(pic, ec);
    }
  catalogue::close_alias(cx, kTechCard);
}

bool close_order(Context& cx, double zlecenie) {
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz już zamknąć zlecenie nr: " +
                                                 trade::int_text(zlecenie),
                                             "Na pewno?"))
    return false;
  store::Session& s = *cx.session;
  if (!ensure_jux_tables(cx) || !trade::seek_in(s, "ZLC", 2, Value(text::str(zlecenie, 6))))
    return false;
  trade::RecordLock lock(s, "ZLC");
  if (!lock.held()) return false;
  const bool done =
      jux_replace(cx, "ZLC", {{"status", Value("Z")}, {"time_kon", Value(cx.clock().now())}});
  s.flush();
  return done;
}

void set_operation_header(Context& cx, const OperationPanel& op) {
  trade::set_var(cx, "oper_ind", Value(op.operacja, 0));
  trade::set_var(cx, "oper_opis", Value(text::rtrim(op.opis)));
  trade::set_var(cx, "oper_ilosc", Value(op.ilosc, 3));
  trade::set_var(cx, "oper_czas", Value(op.czas_h));
  // Index 120, code AB-1 and name Tuleja give "[120] AB-1 Tuleja".
  trade::set_var(cx, "oper_produkt",
                 Value("[" + trade::int_text(op.indeks) + "] " + text::alltrim(op.kod_prod) + " " +
                       text::alltrim(op.nazwa)));
}

std::optional<report::Document> render_tech_card(Context& cx, double product, double quantity) {
  // Stays empty when the card cannot be made, no folder holds the layout or the layout cannot be
  // read.
  std::optional<report::Document> doc;
  std::error_code ec;
  // Kept so that a change of the current folder during the work does not outlast this call.
  const fs::path here = fs::current_path(ec);
  if (make_tech_card(cx, product, quantity, "YES")) {
    store::Session& s = *cx.session;
    // Order 0 is the plain record order, so the rows print in the order they were added.
    if (store::WorkArea* wa = s.area(kTechCard)) s.set_order(*wa, 0);
    const fs::path folder = layouts(cx);
    if (!folder.empty())
      if (auto l = report::read_layout(folder / kCardLayout, cx.errors())) {
        s.go_top(kTechCard);
        report::AliasReportData rows(cx, {}, kTechCard);
        doc = report::render(*l, rows);
      }
  }
  fs::current_path(here, ec);
  return doc;
}

bool print_tech_card(Context& cx, double product, double quantity) {
  if (!cx.session) return false;
  const bool printed =
      trade::print_on_chosen(cx, [&] { return render_tech_card(cx, product, quantity); });
  drop_tech_card(cx);  // printed or cancelled, no picture stays behind
  return printed;
}

}  // namespace qel::production
