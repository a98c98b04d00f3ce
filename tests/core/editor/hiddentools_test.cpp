#include "editor/hiddentools.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The switch the last character of `typed` gives, from an empty buffer.
HiddenToolsWords::Switch afterTyping(const QString& typed, HiddenToolsWords& words)
{
    HiddenToolsWords::Switch last = HiddenToolsWords::Switch::None;
    for (const QChar c : typed)
        last = words.type(c);
    return last;
}

TEST(HiddenToolsWords, CodeWordsSwitchTheModeAndEverythingElseStartsOver)
{
    using S = HiddenToolsWords::Switch;
    struct Case {
        const char* typed;
        S result;
    } cases[] = {
        {"LANTERN", S::On},
        {"lantern", S::On},       // lower case counts
        {"QUILT", S::Off},
        {"LANT3ERN", S::None},    // a digit in between cancels the word
        {"LANTXERN", S::None},    // so does a letter outside the set
        {"LANTERL", S::None},     // a wrong accepted letter: no sliding match
        {"AAAAAAAAQUILT", S::Off}, // the eighth accepted letter empties the buffer; a new attempt follows
        {"xLANTERN", S::On},
    };
    for (const Case& c : cases) {
        HiddenToolsWords words;
        EXPECT_EQ(afterTyping(QString::fromLatin1(c.typed), words), c.result) << c.typed;
    }
    HiddenToolsWords words;
    afterTyping(QStringLiteral("AAAAAAA"), words);
    EXPECT_EQ(words.buffer(), QStringLiteral("AAAAAAA"));
    words.type(u'A');
    EXPECT_TRUE(words.buffer().isEmpty());
}

} // namespace
