// The viewer in English: every menu item, dialog control and box it shows is translated and
// fits its place; in Russian (no catalogue chosen) the same walk shows its own texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "platform/catalogue.h"
#include "platform/user/user.h"
#include "shell/commands.h"
#include "shell_support.h"

namespace {

bool has_cyrillic(const std::string& cp1251) {
  for (const char c : cp1251)
    if (static_cast<unsigned char>(c) >= 0xC0 || c == '\xA8' || c == '\xB8') return true;
  return false;
}

// A text's width in dialog units, for the dialog font whose average character is 4 units
// wide: capitals and the wide small letters count 6, the narrow ones 2.
int width_in_units(const std::string& cp1251) {
  int w = 0;
  for (const char ch : cp1251) {
    const auto c = static_cast<unsigned char>(ch);
    const std::string narrow = " .,:;!'|iljtfI()-";
    const std::string wide = "mwMW\xEC\xF8\xF9\xE6\xFE\xFB";  // м ш щ ж ю ы
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF) || wide.find(ch) != std::string::npos)
      w += 6;
    else if (narrow.find(ch) != std::string::npos) w += 2;
    else w += 4;
  }
  return w;
}

// Room a control leaves its text: a button's frame takes 2 units each side.
int room_of(const win::ControlView& c) { return c.class_name == "BUTTON" ? c.cx - 4 : c.cx; }

struct Language {
  const char* what;
  const char* catalogue;  // "" for the program's own texts
  bool english;
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.what; }

const Language languages[] = {{"Russian", "", false}, {"English", "en", true}};

class Translations : public ShellTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const std::string wanted = GetParam().catalogue;
    ASSERT_STREQ(catalogue::choose(wanted.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{wanted}),
                 GetParam().catalogue);
  }
  void TearDown() override {
    catalogue::choose({});
    ShellTest::TearDown();
  }
  // Shown in the language: English texts hold no Cyrillic letter, Russian ones are the
  // program's own (checked where the other tests check them; here: they are Russian).
  void expect_language(const std::string& text, const std::string& where) const {
    if (GetParam().english) {
      EXPECT_FALSE(has_cyrillic(text)) << where << ": " << text;
    }
  }
};

TEST_P(Translations, MenuItems) {
  run("");
  const std::string menu = user->menu_now();
  ASSERT_FALSE(menu.empty());
  size_t lines = 0, at = 0;
  for (size_t end; (end = menu.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
    expect_language(menu.substr(at, end - at), "menu line");
  EXPECT_EQ(lines, 18u);
  EXPECT_EQ(has_cyrillic(menu), !GetParam().english);
}

// Dialogs 401 (About) and 402 (pen width): caption and every control.
TEST_P(Translations, DialogControlsFit) {
  user->menu(IDM_ABOUT);
  user->next_dialog().escape();
  user->menu(IDM_PENWIDTH);
  user->next_dialog().escape();
  run("");
  ASSERT_EQ(user->dialogs().size(), 2u);
  for (const win::DialogRecord& r : user->dialogs()) {
    const std::string dialog = "dialog " + std::to_string(r.template_id);
    const win::DialogState* open = r.state("open");
    ASSERT_NE(open, nullptr) << dialog;
    expect_language(r.caption, dialog + " caption");
    // The caption shares the title bar with the close box.
    EXPECT_LE(width_in_units(r.caption), open->cx - 14) << dialog << ": " << r.caption;
    for (const win::ControlView& c : open->controls) {
      const std::string where = dialog + " control " + std::to_string(c.id);
      if ((c.style & SS_TYPEMASK) == SS_ICON && c.class_name == "STATIC") {
        EXPECT_EQ(c.text, "DoDudiZeza") << where;  // an icon's name, never translated
        continue;
      }
      if (c.class_name == "EDIT") continue;  // the program fills it in
      expect_language(c.text, where);
      EXPECT_FALSE(c.text.empty()) << where;
      EXPECT_LE(width_in_units(c.text), room_of(c)) << where << ": " << c.text;
    }
  }
  EXPECT_EQ(has_cyrillic(user->dialogs()[1].caption), !GetParam().english);
}

// Every box the viewer shows: the information box without and with a picture, and the two
// faults of opening; and the open dialog's file types.
TEST_P(Translations, BoxesAndFileTypes) {
  const std::string good = write("good.zo", sample_picture());
  const std::string bad = write_bytes("bad.zo", "\x41\x00\x00");
  user->menu(IDM_FILEINFO);
  user->next_open_dialog().choose(good);
  user->menu(IDM_OPEN);
  user->menu(IDM_FILEINFO);
  user->next_open_dialog().choose(bad);
  user->menu(IDM_OPEN);
  user->next_open_dialog().choose(path("missing.zo"));
  user->menu(IDM_OPEN);
  run("");
  ASSERT_EQ(user->boxes().size(), 4u);
  for (const win::BoxRecord& b : user->boxes()) {
    expect_language(b.caption, "box caption");
    // The picture's names come from the file; the sample's are Latin.
    expect_language(b.text, "box text");
    EXPECT_EQ(has_cyrillic(b.caption + b.text), !GetParam().english) << b.caption;
  }
  ASSERT_FALSE(user->open_dialogs().empty());
  for (const win::FileFilter& f : user->open_dialogs()[0].filters)
    expect_language(f.text, "filter");
  EXPECT_EQ(user->open_dialogs()[0].filters.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Languages, Translations, ::testing::ValuesIn(languages),
                         testnames::ByWhat());

// Every text of the program's own the catalogue translates: none is left Russian in English.
TEST(EnglishCatalogue, TranslatesEveryRussianText) {
  ASSERT_STREQ(catalogue::choose({"en_GB"}), "en");
  const std::vector<std::string> russian = {
      CP1251("Файл"), CP1251("О файле"), CP1251("RoRezivi: Ошибка"),
      CP1251("Мало памяти для буфера файла"), CP1251("VOTM(старый формат)")};
  for (const std::string& r : russian) {
    const std::string shown = catalogue::text_cp1251(r.c_str());
    EXPECT_FALSE(has_cyrillic(shown)) << shown;
  }
  catalogue::choose({});
  EXPECT_EQ(catalogue::text_cp1251(russian[0].c_str()), russian[0]);
}

}  // namespace
