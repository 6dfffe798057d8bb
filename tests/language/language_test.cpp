// The user's language read from the environment, and the catalogues chosen by it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/language.h"

namespace {

// Checks how the list of wanted languages is drawn from environment variables, how the first of
// them with a catalogue is chosen, and what a text then looks up to. Each table row becomes a test
// of its own through a parameterised fixture. The chosen catalogue is state that outlives a call,
// so the fixtures that change it put it back afterwards. The last test walks the built catalogues
// themselves, because the lookups rest on their order.
struct EnvironmentCase {
  const char* what;
  std::map<std::string, std::string> variables;
  std::optional<std::vector<std::string>> languages;  // nullopt: the environment says nothing
};
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.what; }

using List = std::vector<std::string>;
// LC_ALL outranks LC_MESSAGES, which outranks LANG, and the codeset and modifier are cut off:
// sr_RS.UTF-8@latin gives sr_RS. LANGUAGE replaces the list only when one of the others names a
// real language; with C the answer is an empty list, and with LANGUAGE alone there is no answer at
// all, so nullopt and an empty list must stay distinct.
const EnvironmentCase environment_cases[] = {
    {"nothing set", {}, std::nullopt},
    {"empty LANG", {{"LANG", ""}}, std::nullopt},
    {"LANG C", {{"LANG", "C"}}, List{}},
    {"LANG C.UTF-8", {{"LANG", "C.UTF-8"}}, List{}},
    {"LANG POSIX", {{"LANG", "POSIX"}}, List{}},
    {"LANG English", {{"LANG", "en_US.UTF-8"}}, List{"en_US"}},
    {"LANG Russian", {{"LANG", "ru_RU.UTF-8"}}, List{"ru_RU"}},
    {"a modifier", {{"LANG", "sr_RS.UTF-8@latin"}}, List{"sr_RS"}},
    {"LC_MESSAGES before LANG",
     {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
     List{"en_GB"}},
    {"LC_ALL before both",
     {{"LANG", "en_US"}, {"LC_MESSAGES", "en_GB"}, {"LC_ALL", "ru_RU"}},
     List{"ru_RU"}},
    {"LANGUAGE orders",
     {{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:en_GB:ru"}},
     List{"de", "en_GB", "ru"}},
    {"LANGUAGE empty parts", {{"LANG", "ru_RU"}, {"LANGUAGE", ":en::"}}, List{"en"}},
    {"LANGUAGE ignored with C", {{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, List{}},
    {"LANGUAGE alone", {{"LANGUAGE", "en"}}, std::nullopt},
};

class Environment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(Environment, NamesTheLanguages) {
  const EnvironmentCase& c = GetParam();
  // Stands in for getenv, so the process's own environment cannot sway a case. A missing name
  // gives null while a variable set to nothing gives "", as getenv would. The pointers lead into
  // the case's map, which outlives the call.
  const auto got = language::environment_languages([&c](const char* name) -> const char* {
    const auto at = c.variables.find(name);
    return at == c.variables.end() ? nullptr : at->second.c_str();
  });
  EXPECT_EQ(got, c.languages);
}

INSTANTIATE_TEST_SUITE_P(Cases, Environment, ::testing::ValuesIn(environment_cases),
                         testnames::ByWhat());

struct ChoiceCase {
  const char* what;
  List wanted;
  const char* chosen;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

// An empty name means that no catalogue was chosen. In the last row xx has none, so en_GB, cut to
// en, wins over the ru after it.
const ChoiceCase choice_cases[] = {
    {"none wanted", {}, ""},
    {"English by its country", {"en_US"}, "en"},
    {"English alone", {"en"}, "en"},
    {"Russian", {"ru_RU"}, "ru"},
    {"a language without a catalogue", {"xx_YY"}, ""},
    {"the first with a catalogue", {"xx", "en_GB", "ru"}, "en"},
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  // Choosing from an empty list clears the choice, so the next test does not inherit this one's
  // language.
  void TearDown() override { catalogue::choose({}); }
};

TEST_P(Choice, TakesTheFirstCatalogueThatExists) {
  EXPECT_STREQ(catalogue::choose(GetParam().wanted), GetParam().chosen);
  EXPECT_STREQ(catalogue::chosen(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Cases, Choice, ::testing::ValuesIn(choice_cases), testnames::ByWhat());

// A text looked up in each direction: the viewer's Russian into English, the tool's English
// into Russian; a text no catalogue holds, and every text without a catalogue, as written.
struct LookupCase {
  const char* what;
  const char* language;
  const char* source;
  const char* shown;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }

const LookupCase lookup_cases[] = {
    {"a menu in English", "en", "Файл", "File"},
    {"a format in English", "en", "Не могу прочитать файл\n%s", "Cannot read the file\n%s"},
    {"a fault in Russian", "ru", "the first word of the command at offset {cmd} is 0",
     "первое слово команды на смещении {cmd} равно 0"},
    {"the viewer's text in Russian", "ru", "Файл", "Файл"},
    {"the tool's text in English", "en", "no fault", "no fault"},
    {"an unknown text", "en", "no such text", "no such text"},
    {"no catalogue", "", "Файл", "Файл"},
};

class Lookup : public ::testing::TestWithParam<LookupCase> {
 protected:
  void TearDown() override { catalogue::choose({}); }
};

TEST_P(Lookup, ShowsTheTranslationOrTheSource) {
  const LookupCase& c = GetParam();
  // An empty language string becomes an empty list, not a list holding one empty name.
  catalogue::choose(*c.language ? List{c.language} : List{});
  EXPECT_STREQ(catalogue::text(c.source), c.shown);
  // The viewer's code page: the same text, and the very source where nothing is translated.
  const std::string source = cp::utf8_to_cp1251(c.source);
  // The result may be the pointer passed in, so source has to live as long as shown is used.
  const char* shown = catalogue::text_cp1251(source.c_str());
  EXPECT_EQ(cp::cp1251_to_utf8(shown), c.shown);
  if (std::strcmp(c.source, c.shown) == 0) {
    // Both sides are plain char pointers, so this compares addresses, not letters: an untranslated
    // text must come back uncopied.
    EXPECT_EQ(shown, source.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Lookup, ::testing::ValuesIn(lookup_cases), testnames::ByWhat());

// Every catalogue as built: sorted for the lookup, no source twice, no empty translation.
TEST(Catalogues, AreSortedAndWhole) {
  ASSERT_GE(catalogue::languages().size(), 2u);
  for (const catalogue::Language& l : catalogue::languages()) {
    ASSERT_FALSE(l.entries.empty()) << l.name;
    for (size_t i = 0; i < l.entries.size(); ++i) {
      EXPECT_NE(*l.entries[i].text, 0) << l.name << ": " << l.entries[i].source;
      if (i > 0) {
        // Strictly less covers two rules at once: a wrong order gives a positive result and a
        // repeated source gives 0, and both fail.
        EXPECT_LT(std::strcmp(l.entries[i - 1].source, l.entries[i].source), 0) << l.name;
      }
    }
  }
}

}  // namespace
