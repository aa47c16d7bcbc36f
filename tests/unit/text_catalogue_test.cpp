// The text catalogue: the built-in catalogue's contents, parsing records, well-formed and not,
// and which entry a lookup finds.
#include <gtest/gtest.h>

#include <string>

#include "text/built_in_catalogue.h"
#include "text/text_catalogue.h"

namespace {

// Loads catalogue text made of |key|...|str|... records and checks the entry count and what
// lookup() returns. One test walks the raw bytes of the built-in catalogue without parsing it
// through the class; the others go through load(), addEntry() and reset(). A failed lookup yields
// this message rather than null. Being a std::string, it makes EXPECT_EQ compare characters, not
// pointers.
const std::string kMissing = "[translation missing]";

TEST(TextCatalogueTest, BuiltInCatalogueHoldsEveryRecordWithItsExactBytes) {
  TextCatalogue catalogue;
  catalogue.load(builtInCatalogue);
  EXPECT_EQ(catalogue.entryCount(), 82u);
  // The brackets belong to the key and case matters. An entry with empty text answers "", which is
  // distinct from a missing key.
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"[ok]", "OK"},
      {"ok", "[translation missing]"},
      {"[OK]", "[translation missing]"},
      {"[txt_info_comporules_body]", ""},
      {"[game_over_score]", "Game Over. Your score: "},
      {"[bgrp_send]", "Send the game\nto a friend"},
      {"[admsg_business_head_0]", "     The basic idea\n Adgames through e-mail"},
      {"[admsg_gamer_body_1]", "    Play our games and compete\n        for great prizes."},
      {"[txt_info_nimbari_head]", "About www.nimbari.example"},
      {"[mnu_inet_client]", "www.sponsor.example"},
      {"[choose_team]", "Make selection with arrows and press space to start"},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue.lookup(c.key), std::string(c.text)) << c.key;
  EXPECT_NE(std::string(catalogue.lookup("[txt_info_nimbari_body]")).find("ads@nimbari.example"),
            std::string::npos);
}

TEST(TextCatalogueTest, BuiltInCatalogueBreaksLinesAsEachTextIsShown) {
  // Dialogs need CR LF; the bitmap font and multi-line buttons take a lone LF (a CR would draw
  // as '#'). Nothing else but printable ASCII may appear.
  const std::string all = builtInCatalogue;
  for (size_t i = 0; i < all.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(all[i]);
    if (c != '\r' && c != '\n') {
      ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " at " << i;
      continue;
    }
    // Searching backwards from the line break finds the record it belongs to; 5 is the length of
    // "|key|".
    const size_t keyStart = all.rfind("|key|", i) + 5;
    const std::string key = all.substr(keyStart, all.find("|str|", keyStart) - keyStart);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    const bool loneLf = key.rfind("[admsg_", 0) == 0 || key.rfind("[bgrp_", 0) == 0;
    // A CR must be followed by LF and is allowed only in CR LF records. An LF must follow a CR
    // exactly when the record is not a lone-LF one, so [bgrp_send] passes with a bare LF.
    if (c == '\r')
      EXPECT_TRUE(!loneLf && all[i + 1] == '\n') << key;
    else
      EXPECT_EQ(all[i - 1] == '\r', !loneLf) << key;
  }
}

TEST(TextCatalogueTest, ParsesRecordsAndSkipsOnlyWhatIsMalformed) {
  // A repeated key adds a second entry and the later one is found. A key with no "|str|" before
  // the next "|key|" is dropped alone. In "|key|str|A" the bar after key cannot serve both
  // markers, so there is no record.
  const struct {
    const char* catalogue;
    size_t entries;
    const char* key;
    const char* text;  // null: the key is missing
  } cases[] = {
      {"|key|[a]|str|", 1, "[a]", ""},
      {"|key|[a]|str|one|key|[a]|str|two", 2, "[a]", "two"},
      {"|key|[a]|str|  x\r\ny\n", 1, "[a]", "  x\r\ny\n"},
      {"|key|[a]|str|b|str|c", 1, "[a]", "b|str|c"},
      {"|key||str|empty key", 1, "", "empty key"},
      {"noise|key|[a]|str|A", 1, "[a]", "A"},
      {"|key|[a]|key|[b]|str|B", 1, "[b]", "B"},
      {"|key|[a]|key|[b]|str|B", 1, "[a]", nullptr},
      {"|key|[a]|str|A|key|[b]", 1, "[a]", "A"},
      {"|key|str|A", 0, "str", nullptr},
      {"|key|[a]|str", 0, "[a]", nullptr},
      {"no records at all", 0, "[a]", nullptr},
      {"", 0, "", nullptr},
  };
  for (const auto& c : cases) {
    TextCatalogue catalogue;
    catalogue.load(c.catalogue);
    EXPECT_EQ(catalogue.entryCount(), c.entries) << c.catalogue;
    EXPECT_EQ(catalogue.lookup(c.key), c.text ? std::string(c.text) : kMissing) << c.catalogue;
  }
}

TEST(TextCatalogueTest, RecordsBeyondTheBufferLimitsAreDroppedAndTheirNeighboursKept) {
  const std::string longestKey(TextCatalogue::kMaxKeyLength, 'k');
  const std::string longestText(TextCatalogue::kMaxTextLength, 't');
  // Each oversized record is one character over its limit and sits beside records that must
  // survive.
  const std::string source = "|key|[first]|str|1|key|" + longestKey + "x|str|too long|key|" +
                             longestKey + "|str|fits|key|[big]|str|" + longestText +
                             "x|key|[max]|str|" + longestText + "|key|[last]|str|2";
  TextCatalogue catalogue;
  catalogue.load(source.c_str());
  // The four are [first], the longest key, [max] and [last]; a truncated record would raise the
  // count.
  EXPECT_EQ(catalogue.entryCount(), 4u);
  EXPECT_STREQ(catalogue.lookup("[first]"), "1");
  EXPECT_STREQ(catalogue.lookup(longestKey.c_str()), "fits");
  EXPECT_EQ(catalogue.lookup((longestKey + "x").c_str()), kMissing);
  EXPECT_EQ(catalogue.lookup("[big]"), kMissing);
  EXPECT_EQ(catalogue.lookup("[max]"), longestText);
  EXPECT_STREQ(catalogue.lookup("[last]"), "2");
}

TEST(TextCatalogueTest, SecondLoadReplacesAndAddedEntriesComeFirst) {
  TextCatalogue catalogue;
  catalogue.load("|key|[a]|str|A|key|[b]|str|B");
  catalogue.load("|key|[b]|str|B2");
  EXPECT_EQ(catalogue.entryCount(), 1u);
  EXPECT_EQ(catalogue.lookup("[a]"), kMissing);
  EXPECT_STREQ(catalogue.lookup("[b]"), "B2");

  // The older [b] stays in the catalogue but is shadowed, because the newest entry is found first.
  catalogue.addEntry("[b]", "newest");
  EXPECT_STREQ(catalogue.lookup("[b]"), "newest");
  catalogue.reset();
  EXPECT_EQ(catalogue.entryCount(), 0u);
  EXPECT_EQ(catalogue.lookup("[b]"), kMissing);
  EXPECT_EQ(catalogue.lookup(nullptr), kMissing);
}

}  // namespace
