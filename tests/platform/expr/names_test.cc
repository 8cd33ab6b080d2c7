#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_env.h"

namespace qel::expr {
namespace {

TEST(Names, FieldOfTheCurrentAreaComesBeforeAVariable) {
  FakeEnv env;  // ODB is current and has a field `nazwa`; a variable `nazwa` exists too
  EXPECT_TRUE(Gives(env, "nazwa", "Kowalski  "));
  EXPECT_TRUE(Gives(env, "NaZwA", "Kowalski  "));
  EXPECT_TRUE(Gives(env, "m.nazwa", "zmienna"));
  EXPECT_TRUE(Gives(env, "M->NAZWA", "zmienna"));
  EXPECT_TRUE(Gives(env, "x", N(5)));  // no field `x`: the variable
  env.select("CN");
  EXPECT_TRUE(Gives(env, "nazwa", "Śruba M8"));
  EXPECT_TRUE(FailsWith(env, "kod", err::kVariableNotFound));  // ODB's field is not seen from CN
}

TEST(Names, AliasedFields) {
  FakeEnv env;
  EXPECT_TRUE(Gives(env, "cn.indeks", N(42)));
  EXPECT_TRUE(Gives(env, "CN->indeks", N(42)));
  EXPECT_TRUE(Gives(env, "odb.kod + cn.indeks", N(1276)));
  EXPECT_TRUE(Gives(env, "STR(cn.indeks, 8) + UPPER(cn.kod_prod)", "      42AB-12"));
  EXPECT_TRUE(FailsWith(env, "zz.kod", err::kAliasNotFound));
  EXPECT_TRUE(FailsWith(env, "cn.kod", err::kVariableNotFound));
  EXPECT_TRUE(FailsWith(env, "m.kod", err::kVariableNotFound));
}

TEST(Names, UnknownNameIsReportedWithItsName) {
  FakeEnv env;
  EXPECT_TRUE(FailsWith(env, "nosuch + 1", err::kVariableNotFound));
  EXPECT_NE(env.context().errors().last().message.find("NOSUCH"), std::string::npos);
  EXPECT_EQ(env.context().errors().last().statement, "nosuch + 1");
}

TEST(Names, ArrayElements) {
  FakeEnv env;  // tab = {{10, 11}, {20, 21}}
  EXPECT_TRUE(Gives(env, "tab[2, 1]", N(20)));
  EXPECT_TRUE(Gives(env, "tab(1, 2)", N(11)));
  EXPECT_TRUE(Gives(env, "tab[3]", N(20)));  // one subscript counts in row order
  EXPECT_TRUE(Gives(env, "tab(4)", N(21)));
  EXPECT_TRUE(Gives(env, "m.tab[1,1] + tab[1+1, 2]", N(31)));
  EXPECT_TRUE(Gives(env, "m.tab(2, 2)", N(21)));
  EXPECT_TRUE(Gives(env, "tab", N(10)));
  EXPECT_TRUE(FailsWith(env, "tab[3, 1]", err::kBadArgument));
  EXPECT_TRUE(FailsWith(env, "tab[0]", err::kBadArgument));
  EXPECT_TRUE(FailsWith(env, "tab['a']", err::kBadArgument));
  EXPECT_TRUE(FailsWith(env, "x[1]", err::kBadArgument));  // not an array
  EXPECT_TRUE(FailsWith(env, "nosuch[1]", err::kVariableNotFound));
}

TEST(Names, FieldsAreResolvedOnceUntilTheEpochChanges) {
  FakeEnv env;
  auto e = Expression::compile("STR(kod, 8) + UPPER(nazwa)", env.context().errors());
  ASSERT_TRUE(e);
  for (int i = 0; i < 100; ++i) {
    env.set_field("ODB", "kod", Value(i));
    Value v;
    ASSERT_TRUE(e->evaluate(env, v));
    ASSERT_EQ(v.text(), std::string(7 - (i > 9), ' ') + std::to_string(i) + "KOWALSKI  ");
  }
  EXPECT_EQ(env.resolves, 2);
  env.select("CN");  // `nazwa` now means CN's field, and `kod` is gone
  EXPECT_FALSE(e->evaluate(env));
  EXPECT_EQ(env.context().errors().last().number, err::kVariableNotFound);
  env.select("ODB");
  EXPECT_EQ(e->evaluate(env)->text(), "      99KOWALSKI  ");
}

TEST(Names, FieldsUsedAreListedOnce) {
  FakeEnv env;
  auto e = Expression::compile("STR(indeks,8) + cn->nazwa + m.x + UPPER(nazwa) + STR(INDEKS, 8)",
                               env.context().errors());
  ASSERT_TRUE(e);
  std::vector<FieldRef> want{{"", "indeks"}, {"CN", "nazwa"}, {"", "nazwa"}};
  EXPECT_EQ(e->fields(), want);
  EXPECT_TRUE(Expression::compile("1 + m.x", env.context().errors())->fields().empty());
}

TEST(Names, StoreFunctionsGoToTheEnvironment) {
  FakeEnv env;
  env.area("ODB").deleted = true;
  EXPECT_TRUE(Gives(env, "RECNO()", N(1)));
  EXPECT_TRUE(Gives(env, "RECNO('CN')", N(7)));
  EXPECT_TRUE(Gives(env, "RECCOUNT()", N(10)));
  EXPECT_TRUE(Gives(env, "DELETED()", L(true)));
  EXPECT_TRUE(Gives(env, ".NOT. DELETED('CN')", L(true)));
  EXPECT_TRUE(Gives(env, "EOF() .OR. BOF() .OR. FOUND()", L(false)));
  EXPECT_TRUE(Gives(env, "ALIAS()", "ODB"));
  EXPECT_TRUE(Gives(env, "SELECT('CN')", N(2)));
  EXPECT_TRUE(Gives(env, "USED('CN') .AND. !USED('ZZ')", L(true)));
  EXPECT_TRUE(Gives(env, "RECN()", N(1)));  // cut to four letters
  EXPECT_TRUE(FailsWith(env, "RECNO('ZZ')", err::kAliasNotFound));
  EXPECT_TRUE(FailsWith(env, "LUPDATE()", err::kUnknownFunction));
}

TEST(Names, UnknownFunctionsCallRegisteredProcedures) {
  FakeEnv env;
  env.context().registry().add("cnv_nip", [](Context&, std::vector<Value>& a) {
    std::string digits;
    for (char c : a.at(0).text())
      if (c >= '0' && c <= '9') digits += c;
    return Value(digits);
  });
  EXPECT_TRUE(Gives(env, "cnv_nip(nip)", "1234563218"));
  EXPECT_TRUE(Gives(env, "CNV_NIP('12-3') + 'x'", "123x"));
  EXPECT_TRUE(FailsWith(env, "brak_takiej(1)", err::kUnknownFunction));
  EXPECT_NE(env.context().errors().last().message.find("BRAK_TAKIEJ"), std::string::npos);
}

TEST(Names, ArgumentsByReferenceTakeBackTheirValue) {
  FakeEnv env;
  env.context().registry().add("podwoj", [](Context&, std::vector<Value>& a) {
    a[0] = Value(a[0].number() * 2);
    return Value(true);
  });
  EXPECT_TRUE(Gives(env, "podwoj(x)", L(true)));
  EXPECT_TRUE(Gives(env, "x", N(5)));  // by value: unchanged
  EXPECT_TRUE(Gives(env, "podwoj(@x)", L(true)));
  EXPECT_TRUE(Gives(env, "x", N(10)));
  EXPECT_TRUE(Gives(env, "podwoj(@m.x) .AND. m.x = 20", L(true)));
}

// Argument lists are reused from call to call: a call inside another's
// arguments, one made from inside a procedure, and calls with fewer
// arguments after ones with more each see exactly their own.
TEST(Names, EveryCallSeesOnlyItsOwnArguments) {
  FakeEnv env;
  std::vector<size_t> counts;
  env.context().registry().add("lista", [&](Context&, std::vector<Value>& a) {
    counts.push_back(a.size());
    std::string s;
    for (Value& v : a) s += v.is_text() ? std::move(const_cast<std::string&>(v.text())) : "?";
    return Value(s);
  });
  env.context().registry().add("wewnatrz", [&](Context&, std::vector<Value>& a) {
    const std::string inner = a.at(0).text();
    const std::optional<Value> v = evaluate_text("lista('" + inner + "', 'z')", env);
    return Value(a.at(1).text() + (v ? v->text() : "!") + a.at(2).text());
  });
  EXPECT_TRUE(Gives(env, "lista('a', 'b', 'c')", "abc"));
  EXPECT_TRUE(Gives(env, "lista('d')", "d"));
  EXPECT_TRUE(Gives(env, "lista()", ""));
  EXPECT_TRUE(Gives(env, "lista(lista('e', 'f'), lista('g'), 'h')", "efgh"));
  EXPECT_TRUE(Gives(env, "wewnatrz('i', '<', '>')", "<iz>"));
  EXPECT_TRUE(Gives(env, "lista(wewnatrz(lista('j'), '[', ']'), 'k')", "[jz]k"));
  EXPECT_TRUE(Gives(env, "lista('l', 1)", "l?"));
  EXPECT_TRUE(Gives(env, "lista('m')", "m"));
  const std::vector<size_t> want = {3, 1, 0, 2, 1, 3, 2, 1, 2, 2, 2, 1};
  EXPECT_EQ(counts, want);
}

// One compiled call evaluated over and over (a grid's column) keeps its
// argument list: each evaluation sees its own arguments, whatever the
// procedure did to the list the time before, and the same call made from
// inside its own procedure gets a list of its own.
TEST(Names, ACompiledCallEvaluatedAgainSeesOnlyItsOwnArguments) {
  FakeEnv env;
  ErrorSink& errors = env.context().errors();
  int depth = 0;
  std::optional<Expression> e;
  env.context().registry().add("zbierz", [&](Context&, std::vector<Value>& a) {
    // Below the top, the same compiled call again, its list in use meanwhile.
    std::string inner;
    if (depth++ == 0) {
      Value v;
      if (!e->evaluate(env, v)) return Value("!");
      inner = "(" + v.text() + ")";
    }
    --depth;
    std::string s;
    for (const Value& v : a) s += v.is_text() ? v.text() : v.is_null() ? "N" : "?";
    s += inner;
    for (Value& v : a) v = Value("zepsute");  // what the caller passed is no more
    a.resize(1);
    return Value(s);
  });
  env.context().registry().add("pusto", [](Context&, std::vector<Value>&) { return Value(); });
  e = Expression::compile("zbierz('a', pusto(), IIF(x = 5, 'b', 'c'))", errors);
  ASSERT_TRUE(e);
  for (int round = 0; round < 3; ++round) {
    Value got;
    ASSERT_TRUE(e->evaluate(env, got));
    EXPECT_EQ(got.text(), "aNb(aNb)") << round;
  }
}

// A compiled call of a procedure that reads Args keeps its list from one
// evaluation to the next; each evaluation still gives its literals as
// written, and a registration over the name (another reading Args, one
// that spoils its list, then one reading Args again) is what the next
// evaluation calls.
TEST(Names, ACompiledCallFollowsARegistrationOverItsName) {
  FakeEnv env;
  Registry& r = env.context().registry();
  auto reads = [](std::string tag) {
    return ArgsProcedure([tag](Context&, const Args& a) {
      return Value(tag + a.text_ref(0) + a.text_ref(1));
    });
  };
  r.add("wolaj", reads("1:"));
  std::optional<Expression> e = Expression::compile("wolaj('a', nazwa)", env.context().errors());
  ASSERT_TRUE(e);
  auto got = [&] {
    Value v;
    return e->evaluate(env, v) ? v.text() : std::string("!");
  };
  EXPECT_EQ(got(), "1:aKowalski  ");
  EXPECT_EQ(got(), "1:aKowalski  ");
  r.add("wolaj", reads("2:"));
  EXPECT_EQ(got(), "2:aKowalski  ");
  r.add("wolaj", Procedure([](Context&, std::vector<Value>& a) {
          std::string s = "3:" + a.at(0).text() + a.at(1).text();
          for (Value& v : a) v = Value("zepsute");
          return Value(s);
        }));
  EXPECT_EQ(got(), "3:aKowalski  ");
  EXPECT_EQ(got(), "3:aKowalski  ");
  r.add("wolaj", reads("4:"));
  EXPECT_EQ(got(), "4:aKowalski  ");
  EXPECT_EQ(got(), "4:aKowalski  ");
}

TEST(Names, BuiltinsComeBeforeProcedures) {
  FakeEnv env;
  env.context().registry().add("upper", [](Context&, std::vector<Value>&) { return Value("no"); });
  EXPECT_TRUE(Gives(env, "UPPER('a')", "A"));
}

}  // namespace
// An environment whose epoch follows its state, as the store's does: the
// same state gives the same epoch again.
class StateEnv : public FakeEnv {
 public:
  uint64_t binding_epoch() const override {
    ++asked;
    return state;
  }
  uint64_t state = 1;
  mutable int asked = 0;
};

// Names read between two calls ask the environment once; a call may change
// what the names after it mean, so they are bound against the state it left.
TEST(Names, NamesAfterACallAreBoundAgainstWhatTheCallLeft) {
  StateEnv env;
  ErrorSink& errors = env.context().errors();
  env.context().registry().add("do_cn", [&](Context&, std::vector<Value>&) {
    env.select("CN");
    env.state = 2;
    return Value("");
  });
  env.context().registry().add("trzy", [](Context&, std::vector<Value>& a) {
    return Value(static_cast<double>(a.size()));
  });
  std::optional<Expression> e =
      Expression::compile("IIF(txt = 'abc', do_cn(), '') + nazwa", errors);
  ASSERT_TRUE(e);
  Value got;
  ASSERT_TRUE(e->evaluate(env, got));
  EXPECT_EQ(got.text(), "Śruba M8");
  // Back in the first state, without the call: the name is ODB's again.
  env.select("ODB");
  env.state = 1;
  ASSERT_TRUE(env.set_variable("txt", "inny"));
  ASSERT_TRUE(e->evaluate(env, got));
  EXPECT_EQ(got.text(), "Kowalski  ");

  std::optional<Expression> f = Expression::compile("trzy(kod, nazwa, kwota) + kod", errors);
  ASSERT_TRUE(f);
  for (int round = 0; round < 3; ++round) {
    env.asked = 0;
    ASSERT_TRUE(f->evaluate(env, got));
    EXPECT_EQ(got.number(), 1237);
    EXPECT_EQ(env.asked, 2) << round;  // once for the call and its arguments, once after
  }
}

}  // namespace qel::expr
