// Statements over index tags: INDEX ON, SET ORDER TO, SEEK, REINDEX and
// DELETE TAG. They are read here and carried out by the IndexCommands the
// interpreter holds; SET ORDER TO (none) needs no tag and is done here.
#include "platform/interp/statement.h"

namespace qel::interp {

namespace {

std::string upper_name(Stmt& st) {
  return text::upper(st.r.name());
}

}  // namespace

// INDEX ON key TAG name [OF file] | TO file [FOR cond] [ASCENDING | DESCENDING]
// [UNIQUE | CANDIDATE] [ADDITIVE] [COMPACT]
bool cmd_index(Stmt& st) {
  Reader& r = st.r;
  if (!r.keyword("ON")) return st.fail(err::kUnknownPhrase, "Oczekiwano ON.");
  auto key = st.expression();
  if (!key) return false;
  IndexOn req;
  req.key = key->text();
  while (!r.at_end()) {
    if (r.keyword("TAG")) {
      req.tag = upper_name(st);
      if (req.tag.empty()) return st.fail(err::kSyntax, "Brak nazwy znacznika.");
    } else if (r.keyword("OF")) {
      auto f = st.file_name();
      if (!f) return false;
      req.of_file = *f;
    } else if (r.keyword("TO")) {
      auto f = st.file_name();
      if (!f) return false;
      req.to_file = *f;
    } else if (r.keyword("FOR")) {
      auto cond = st.expression();
      if (!cond) return false;
      req.for_cond = cond->text();
    } else if (r.keyword("ASCENDING")) {
      req.descending = false;
    } else if (r.keyword("DESCENDING")) {
      req.descending = true;
    } else if (r.keyword("UNIQUE")) {
      req.unique = true;
    } else if (r.keyword("CANDIDATE")) {
      req.candidate = true;
    } else if (r.keyword("ADDITIVE")) {
      req.additive = true;
    } else if (!r.keyword("COMPACT")) {
      return st.done();
    }
  }
  if (req.tag.empty() == req.to_file.empty())
    return st.fail(err::kSyntax, "Oczekiwano TAG albo TO.");
  store::WorkArea* wa = st.area();
  return wa && st.in.index->index_on(st.s(), *wa, req);
}

// SET ORDER TO [n | [TAG] name [OF file]] [IN area] [ASCENDING | DESCENDING]
bool set_order(Stmt& st) {
  Reader& r = st.r;
  if (!r.keyword("TO")) return st.fail(err::kUnknownPhrase, "Oczekiwano TO.");
  OrderRequest req;
  bool none = true;
  if (auto n = r.integer()) {
    req.number = static_cast<int>(*n);
    none = *n == 0;
  } else if (r.keyword("TAG") || (!r.at_end() && r.peek_word() != "IN")) {
    req.tag = upper_name(st);
    if (req.tag.empty()) return st.fail(err::kSyntax, "Brak nazwy znacznika.");
    none = false;
    if (r.keyword("OF")) {
      auto f = st.file_name();
      if (!f) return false;
      req.of_file = *f;
    }
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given)) return false;
  if (r.keyword("DESCENDING"))
    req.descending = true;
  else
    r.keyword("ASCENDING");
  if (!st.done()) return false;
  store::WorkArea* wa = st.area(alias);
  if (!wa) return false;
  if (none) return st.s().set_order(*wa, 0);
  return st.in.index->set_order(st.s(), *wa, req);
}

// SEEK key [ORDER [TAG] name] [IN area]
bool cmd_seek(Stmt& st) {
  auto key = st.value();
  if (!key) return false;
  std::string tag;
  if (st.r.keyword("ORDER")) {
    st.r.keyword("TAG");
    tag = upper_name(st);
  }
  std::string alias;
  bool given = false;
  if (!st.in_clause(alias, given) || !st.done()) return false;
  store::WorkArea* wa = st.area(alias);
  return wa && st.in.index->seek(st.s(), *wa, *key, tag);
}

bool cmd_reindex(Stmt& st) {
  st.r.keyword("COMPACT");
  if (!st.done()) return false;
  store::WorkArea* wa = st.area();
  return wa && st.in.index->reindex(st.s(), *wa);
}

// DELETE TAG name [, name …] | DELETE TAG ALL [OF file]
bool delete_tag(Stmt& st) {
  store::WorkArea* wa = st.area();
  if (!wa) return false;
  if (st.r.keyword("ALL")) {
    if (st.r.keyword("OF")) st.file_name();
    return st.done() && st.in.index->delete_tag(st.s(), *wa, {}, true);
  }
  std::vector<std::string> tags;
  do {
    std::string t = upper_name(st);
    if (t.empty()) return st.fail(err::kSyntax, "Brak nazwy znacznika.");
    tags.push_back(t);
  } while (st.r.punct(','));
  if (!st.done()) return false;
  for (const std::string& t : tags)
    if (!st.in.index->delete_tag(st.s(), *wa, t, false)) return false;
  return true;
}

}  // namespace qel::interp
