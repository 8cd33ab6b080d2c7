#include "contractors/pickers/document_lists.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

store::FieldDef field(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

bool fresh(store::Session& s, const char* alias, const store::Structure& st) {
  if (const int a = s.area_of(alias)) s.close(a);
  s.select(0);
  return s.create_cursor(alias, st);
}

bool differs(double a, double b) {
  return text::round_half(a - b, 2) != 0;
}

struct Row {
  Value data;
  std::string dokument;
  double wartosc = 0;
  double rekord = 0;
  double dni = 0;  // the unpaid list's only
};

// The list's rows as `rows`: records already there are written over and
// the rest appended, each row written once; the file is cut only when the
// list shrinks (a cut costs more than the rows of one contractor).
void write_rows(store::Session& s, const char* alias, const std::vector<Row>& rows, bool unpaid) {
  store::WorkArea* wa = s.area(alias);
  if (!wa) return;
  const store::Table& t = *wa->table;
  const int at[] = {t.field_index("data"), t.field_index("dokument"), t.field_index("wartosc"),
                    t.field_index("rekord"), unpaid ? t.field_index("dni") : -1};
  size_t there = s.reccount(alias);
  if (there > rows.size()) {
    s.zap(alias);
    there = 0;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (!(i < there ? s.go(static_cast<uint32_t>(i + 1), alias) : s.append_blank(alias))) return;
    const Value values[] = {r.data, Value(r.dokument), Value(r.wartosc, 2), Value(r.rekord, 0),
                            Value(r.dni, 0)};
    std::vector<std::pair<int, Value>> f;
    for (size_t k = 0; k < (unpaid ? 5u : 4u); ++k) f.emplace_back(at[k], values[k]);
    s.replace_at(*wa, f);
  }
}

// Puts the documents' table back on the record it stood on, with the bytes
// it held then, so that the move reads no record again; at its end or
// start the table is put back as RecordGuard does.
class KeepRecord {
 public:
  KeepRecord(store::Session& s, store::WorkArea& wa)
      : s_(s), number_(wa.number), opening_(wa.opening), rec_(wa.table->recno()) {
    if (wa.eof || wa.bof || rec_ == 0)
      guard_.emplace(s, wa.alias);
    else
      raw_ = std::string(wa.table->raw());
  }
  ~KeepRecord() {
    store::WorkArea* wa = guard_ ? nullptr : s_.still_open(number_, opening_);
    if (!wa || (!wa->eof && wa->table->recno() == rec_)) return;
    if (wa->table->load_copy(rec_, raw_))
      wa->eof = wa->bof = false;
    else
      s_.go(rec_, wa->alias);
  }
  KeepRecord(const KeepRecord&) = delete;
  KeepRecord& operator=(const KeepRecord&) = delete;

 private:
  store::Session& s_;
  int number_;
  uint64_t opening_;
  uint32_t rec_;
  std::string raw_;
  std::optional<shell::lib::RecordGuard> guard_;
};

// "nnnnn/yy/series" trimmed: the sales document's number text.
std::string sales_number(double rok, double faktura, const std::string& opis) {
  const std::string yy = text::pad_left(text::alltrim(text::str(rok, 2)), 2, '0');
  return text::alltrim(text::str(faktura, 5) + "/" + yy + "/" + opis);
}

// The contractor's documents by tag 2, both lists' rows.
void read_documents(Context& cx, Kind k, double code, std::vector<Row>& all,
                    std::vector<Row>& unpaid) {
  store::Session& s = *cx.session;
  if (!s.area_of(kAllDocuments) || !s.area_of(kUnpaid)) return;
  const bool customers = k == Kind::Customers;
  const char* alias = customers ? "FAKT" : "DOST";
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa) return;
  // The reads held: each index checked once; the guards put the table back
  // under the same hold.
  store::ReadHold hold(s);
  const KeepRecord back(s, *wa);
  shell::lib::OrderGuard order(s, *wa, 2);
  if (!order.ok()) return;
  if (!s.seek(*wa, Value(text::str(code, 6)))) return;
  const char* who = customers ? "odbiorca" : "dostawca";
  const Date today = cx.clock().today();
  const store::BoundFields f(s, alias,
                             {who, "data", "zaplacono", "doplata", "rok", "faktura", "opis",
                              "wartosc", "zal_kwt", "dokument", "wartosc_z", "termin"});
  for (; !s.eof(alias) && f.num(0) == code; s.skip(1, alias)) {
    Row r;
    r.data = f.val(1);
    r.rekord = s.recno(alias);
    const double paid = f.num(2) + f.num(3);
    double due;
    if (customers) {
      r.dokument = sales_number(f.num(4), f.num(5), f.txt(6));
      r.wartosc = f.num(7) - f.num(8);
      due = r.wartosc - paid;
    } else {
      r.dokument = f.txt(9);
      r.wartosc = f.num(10);
      due = r.wartosc;
    }
    all.push_back(r);
    if (!differs(r.wartosc, paid)) continue;
    const Value term = f.val(11);
    r.dni = term.is_date() && !term.date().empty()
                ? static_cast<double>(today.jdn() - term.date().jdn())
                : 0.0;
    r.wartosc = due;
    unpaid.push_back(std::move(r));
  }
}

}  // namespace

bool make_document_lists(Context& cx) {
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  const store::Structure all{field("DATA", 'D', 8), field("DOKUMENT", 'C', 20),
                             field("WARTOSC", 'N', 12, 2), field("REKORD", 'N', 10)};
  store::Structure unpaid = all;
  unpaid.insert(unpaid.begin() + 3, field("DNI", 'N', 5));
  return fresh(s, kAllDocuments, all) && fresh(s, kUnpaid, unpaid);
}

void empty_document_lists(Context& cx) {
  store::Session& s = *cx.session;
  for (const char* alias : {kAllDocuments, kUnpaid})
    if (s.area_of(alias) && s.reccount(alias) > 0) s.zap(alias);
}

void build_document_lists(Context& cx, Kind k, double code) {
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  std::vector<Row> all, unpaid;  // both left empty when the documents cannot be read
  if (trade::var_text(cx, "glob_refr", "T") != "N" && code != 0)
    read_documents(cx, k, code, all, unpaid);
  write_rows(s, kAllDocuments, all, false);
  write_rows(s, kUnpaid, unpaid, true);
}

}  // namespace qel::contractors
