/*
 * Checks the rules beneath the controls with plain values and no widgets: validating and
 * converting typed texts, wildcard matching, list names, clipboard text and change notification.
 * Most tests are tables or short sequences with fixed results, and their edge cases record the
 * exact limits of each rule. The number tests share a fixture that fixes the default locale, since
 * a comma or a point is read according to it.
 */
#include "app/controls/input_text.h"
#include "app/controls/is_match.h"
#include "app/controls/list_rules.h"
#include "app/controls/notify_base.h"
#include "app/controls/validation.h"
#include "app/controls/value_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace quorvik::app {
namespace {

// The destructor puts the C locale back even when a test fails, so the setting does not leak into
// the tests that follow.
class EnglishLocale : public ::testing::Test
{
protected:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishLocale() override { QLocale::setDefault(QLocale::c()); }
};

using Validation = EnglishLocale;

TEST_F(Validation, AppliesEachKindToTypedTexts)
{
    struct Case
    {
        ValidationType type;
        const char* text;
        bool valid;
    };
    using V = ValidationType;
    // The pairs mark where each kind ends. 2147483648 is one more than an int holds. A thousands
    // comma is refused in whole numbers but read in decimals. Time wants two digits for the
    // minutes and an hour below 24, Time24 takes "1:5" and hours such as 100 but no minute of 60,
    // and Time48 stops at 47:59.
    const Case cases[] = {
        {V::None, " ", true},
        {V::PositiveInteger, "0", true},
        {V::PositiveInteger, "+5", true},
        {V::PositiveInteger, " 7 ", true},
        {V::PositiveInteger, "-1", false},
        {V::PositiveInteger, "1.5", false},
        {V::PositiveInteger, "1,000", false},
        {V::PositiveInteger, "2147483648", false},
        {V::PositiveInteger, " ", false},
        {V::Integer, "-1", true},
        {V::PositiveDecimal, "0", true},
        {V::PositiveDecimal, "2.5", true},
        {V::PositiveDecimal, "1,000.5", true},
        {V::PositiveDecimal, "-0.1", false},
        {V::PositiveDecimal, "NaN", false},
        {V::Decimal, "-1e3", true},
        {V::Boolean, " TRUE ", true},
        {V::Boolean, "yes", false},
        {V::Time, "7:05", true},
        {V::Time, "07:05", true},
        {V::Time, "7:5", false},
        {V::Time, "24:00", false},
        {V::Time, " 7:05", false},
        {V::Second, "7:05:09", true},
        {V::Second, "7:05", false},
        {V::Time24, "25:30", true},
        {V::Time24, "100:00", true},
        {V::Time24, "1:5", true},
        {V::Time24, "-1:00", false},
        {V::Time24, "1:60", false},
        {V::Time24, "1:30:00", false},
        {V::Time24, ":30", false},
        {V::Time24, "1:", false},
        {V::Time48, "47:59", true},
        {V::Time48, "48:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecValidation(c.type, true, QString::fromUtf8(c.text)), c.valid)
            << static_cast<int>(c.type) << " '" << c.text << "'";
    // The second argument allows blanks. It settles the matter for a null text whatever the kind,
    // so a number field passes and a field without validation fails. The single space in the table
    // is no blank and is judged by its kind.
    EXPECT_TRUE(ExecValidation(ValidationType::PositiveInteger, true, QString()));
    EXPECT_FALSE(ExecValidation(ValidationType::None, false, QString()));
}

TEST_F(Validation, ValuesFollowTheSamePatternsAsTheCheck)
{
    // A text that the check refuses gives an empty value, never a partly read one, as "-7" shows.
    // Time24 gives an empty value even for a text that it accepts, so callers cannot take an empty
    // value as proof of a bad text.
    EXPECT_EQ(VerifiedValueOf(ValidationType::Time, QStringLiteral("7:05")), TypedValue(QTime(7, 5)));
    EXPECT_EQ(VerifiedValueOf(ValidationType::Second, QStringLiteral("07:05:09")), TypedValue(QTime(7, 5, 9)));
    EXPECT_EQ(VerifiedValueOf(ValidationType::PositiveInteger, QStringLiteral(" 7 ")), TypedValue(7));
    EXPECT_EQ(VerifiedValueOf(ValidationType::PositiveInteger, QStringLiteral("-7")), TypedValue());
    EXPECT_EQ(VerifiedValueOf(ValidationType::Decimal, QStringLiteral("1,000.5")), TypedValue(1000.5));
    EXPECT_EQ(VerifiedValueOf(ValidationType::Time24, QStringLiteral("1:00")), TypedValue());
    EXPECT_EQ(VerifiedValueOf(ValidationType::Integer, QString()), TypedValue());
}

TEST_F(Validation, NumberTextsReadBackEqual)
{
    // Compared for exact equality, so the text must carry enough digits to restore the same
    // double. One third needs far more than the usual six.
    for (const double value : {0.1, 1.0 / 3.0, 12345.678, -2.5e-12})
        EXPECT_EQ(ParseLocaleDouble(LocaleDoubleText(value)), value);
    EXPECT_EQ(LocaleIntText(1234567), QStringLiteral("1234567"));
    // Starts with a value so that the failed parse can be seen to clear it. The old number does
    // not survive a refused text here.
    std::optional<int> number = 3;
    EXPECT_FALSE(NullableInt::TryParse(QStringLiteral("1.5"), number));
    EXPECT_FALSE(number);
    EXPECT_TRUE(NullableInt::TryParse(QStringLiteral("12"), number));
    EXPECT_EQ(number, 12);
}

TEST(Utils, MeasuresAndRoundsPositions)
{
    // The cross product is taken from the first point: (2, 0) and (0, 3) give 2 * 3 - 0 * 0 = 6,
    // and three points on one line give 0.
    EXPECT_EQ(Utils::getCrossProduct2D(0, 0, 2, 0, 0, 3), 6);
    EXPECT_EQ(Utils::getCrossProduct2D(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(Utils::getDistance(0, 0, 3, 4), 5);
    // 0.125 is exact in binary and so lies precisely halfway. It goes to the even digit, 0.12,
    // where rounding halves up would give 0.13.
    EXPECT_EQ(Utils::RoundPosition(0.125), 0.12);
}

TEST(IsMatch, MatchesWildcardsAnywhereInTheText)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // A pattern may match any part of the text. A question mark stands for exactly one character
    // other than a line break, and an asterisk for a run that may be empty, so "ac" matches "a*c"
    // but not "a?c". Case counts, and a point or a bracket stands for itself.
    const Case cases[] = {
        {"xaby", "ab", true},
        {"zabc", "a?c", true},
        {"ac", "a?c", false},
        {"ac", "a*c", true},
        {"a123c", "a*c", true},
        {"abc", "*", true},
        {"abc", "", true},
        {"a", "A", false},
        {"abc", "d?", false},
        {"a\nb", "a?b", false},
        {"x1.5", "1.5", true},
        {"125", "1.5", false},
        {"a(b", "(", true},
        // A character outside the basic plane is two UTF-16 units, literal or under "?".
        {"a\U0002000Bb", "\U0002000B", true},
        {"a\U0002000Bb", "a?b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMatch::ContainsCheck(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " / " << c.pattern;
}

TEST(ListRules, NamesAreTrimmedUniqueAndNumberedFromOne)
{
    const QStringList names{QStringLiteral("F1"), QStringLiteral("F3")};
    EXPECT_EQ(CheckUniqueName(QStringLiteral("  "), names), NameCheck::Blank);
    // Spaces around the name are removed before the comparison, so this equals F1. Case is kept,
    // which is why "f1" is accepted.
    EXPECT_EQ(CheckUniqueName(QStringLiteral(" F1 "), names), NameCheck::Duplicate);
    EXPECT_EQ(CheckUniqueName(QStringLiteral("f1"), names), NameCheck::Accepted);
    // Fills the first gap: F1 is taken and F2 is free, although F3 exists.
    EXPECT_EQ(FirstFreeName(QStringLiteral("F"), names), QStringLiteral("F2"));
    EXPECT_EQ(FirstFreeName(QStringLiteral("N"), names), QStringLiteral("N1"));
}

TEST(ClipboardText, SplitsAtEveryLineEndAndWritesCrLf)
{
    // A carriage return with its line feed counts as one line end. The empty line in the middle is
    // kept, but the line end after the last text does not open another line.
    EXPECT_EQ(
        ClipboardText::Lines(QStringLiteral("a\r\n\r\nb\nc\rd\r\n")),
        (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // Three tabs always separate four cells, so empty cells at the start and the end are kept and
    // the columns stay aligned.
    EXPECT_EQ(ClipboardText::Cells(QStringLiteral("\tx\t\t")),
              (QStringList{QString(), QStringLiteral("x"), QString(), QString()}));
    EXPECT_EQ(ClipboardText::WithCrLf(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

class Row : public NotifyBase
{
};

TEST(NotifyBase, KeepsOneErrorTextPerProperty)
{
    Row row;
    QStringList changed;
    const auto connection = row.ErrorsChanged.Connect([&](const QString& name) { changed << name; });
    const QString dummy = QStringLiteral("Dummy");
    // Setting the same text twice is announced once, and a different text replaces the first and
    // is announced again. A reset that names a text which is no longer current does nothing.
    row.SetError(QStringLiteral("A"), dummy);
    row.SetError(QStringLiteral("A"), dummy);
    EXPECT_EQ(changed.size(), 1);
    row.SetError(QStringLiteral("A"), QStringLiteral("Other"));
    EXPECT_EQ(changed.size(), 2);
    row.ResetError(QStringLiteral("A"), dummy);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(row.HasErrors());
    EXPECT_EQ(row.GetErrors(QStringLiteral("A")), QStringList{QStringLiteral("Other")});
    // Without a text the reset removes whatever error the property has. For a property that has
    // none, as B below, nothing is announced.
    row.ResetError(QStringLiteral("A"), std::nullopt);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_FALSE(row.HasErrors());
    row.ResetError(QStringLiteral("B"), std::nullopt);
    EXPECT_EQ(changed.size(), 3);
    row.SetError(QStringLiteral("A"), dummy);
    row.ResetError(QStringLiteral("A"), dummy);
    // Five announcements in all: set, replaced, cleared, set again and cleared again.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"),
                                    QStringLiteral("A")}));
    EXPECT_FALSE(row.HasErrors());
    row.NotifyPropertyChanged(QStringLiteral("A"));
    EXPECT_FALSE(row.GetErrors(QString()));
    EXPECT_FALSE(row.GetErrors(QStringLiteral("A")));
}

// The smallest observable class: its setter leaves both the comparison and the announcement to
// Set.
class Model : public Observable
{
public:
    void SetName(const QString& name) { Set(_name, name, QStringLiteral("Name")); }

private:
    QString _name = QStringLiteral("x");
};

TEST(Observable, AnnouncesOnlyRealChanges)
{
    Model model;
    int changes = 0;
    const auto connection = model.PropertyChanged.Connect([&](const QString&) { ++changes; });
    // Equal to the initial value, so it must stay silent. Only the change to "y" is counted.
    model.SetName(QStringLiteral("x"));
    model.SetName(QStringLiteral("y"));
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace quorvik::app
