#include "contractors/pickers/document_lists.h"

#include <cstdint>
#include <initializer_list>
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
void write_rows(store::Session& s, const store::BoundFields& list, const std::vector<Row>& rows,
                bool unpaid) {
  store::WorkArea* wa = list.area();
  if (!wa) return;
  const std::string& alias = wa->alias;
  size_t there = s.reccount(alias);
  if (there > rows.size()) {
    s.zap(alias);
    there = 0;
  }
  const size_t n = unpaid ? 5 : 4;
  std::vector<std::pair<int, Value>> f;
  f.reserve(n);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    f.clear();
    f.emplace_back(list.at(0), r.data);
    f.emplace_back(list.at(1), Value(r.dokument));
    f.emplace_back(list.at(2), Value(r.wartosc, 2));
    f.emplace_back(list.at(3), Value(r.rekord, 0));
    if (n > 4) f.emplace_back(list.at(4), Value(r.dni, 0));
    // A row past the end goes in with its values in one change.
    if (i >= there) {
      if (!store::append_values(s, *wa, f)) return;
      continue;
    }
    if (!s.go(static_cast<uint32_t>(i + 1), alias)) return;
    s.replace_at(*wa, f);
  }
}

// The fields of the documents' tables and of both lists, found once while
// the session's tables stay open as they are: a move of the picker reads
// and writes them all again.
class DocumentFields {
 public:
  const store::BoundFields& documents(store::Session& s, Kind k) {
    rebind(s);
    std::optional<store::BoundFields>& f = documents_[k == Kind::Customers ? 0 : 1];
    if (!f)
      f.emplace(s, k == Kind::Customers ? "FAKT" : "DOST",
                std::initializer_list<const char*>{k == Kind::Customers ? "odbiorca" : "dostawca",
                                                   "data", "zaplacono", "doplata", "rok", "faktura",
                                                   "opis", "wartosc", "zal_kwt", "dokument",
                                                   "wartosc_z", "termin"});
    return *f;
  }
  const store::BoundFields& list(store::Session& s, bool unpaid) {
    rebind(s);
    std::optional<store::BoundFields>& f = lists_[unpaid ? 1 : 0];
    if (!f)
      f.emplace(s, unpaid ? kUnpaid : kAllDocuments,
                std::initializer_list<const char*>{"data", "dokument", "wartosc", "rekord", "dni"});
    return *f;
  }

 private:
  void rebind(store::Session& s) {
    if (session_ == &s && layout_ == s.layout()) return;
    session_ = &s;
    layout_ = s.layout();
    for (auto* f : {&documents_[0], &documents_[1], &lists_[0], &lists_[1]}) f->reset();
  }
  const store::Session* session_ = nullptr;
  uint64_t layout_ = 0;
  std::optional<store::BoundFields> documents_[2], lists_[2];
};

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
  const Date today = cx.clock().today();
  const store::BoundFields& f = cx.slot<DocumentFields>().documents(s, k);
  for (; !wa->eof && f.num(0) == code; s.skip(1, alias)) {
    Row r;
    r.data = f.val(1);
    r.rekord = wa->table->recno();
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
  DocumentFields& fields = cx.slot<DocumentFields>();
  write_rows(s, fields.list(s, false), all, false);
  write_rows(s, fields.list(s, true), unpaid, true);
}

}  // namespace qel::contractors
