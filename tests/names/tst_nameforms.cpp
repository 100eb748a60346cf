/*
 * Pins how a surname field splits at its slash by gender, and how an age mark after the last bar
 * of a trait line becomes a range of ages. A slot with a _data partner runs once per row of that
 * table: Qt Test calls the partner first, and QFETCH then takes a column by name and type, so both
 * must match the addColumn call. The tests share no state and can run in any order.
 */
#include <QTest>

#include "NameForms.h"

using namespace std::string_literals;

// addColumn and QFETCH carry values through Qt's meta-type system, so std::string has to be known
// there before the tables use it. The s suffix in the rows matters too: a bare literal would be
// stored as a QString and not match the column's type.
Q_DECLARE_METATYPE(std::string)

class TestNameForms : public QObject
{
    Q_OBJECT

private slots:
    void surnameForms_data()
    {
        QTest::addColumn<std::string>("field");
        QTest::addColumn<std::string>("male");
        QTest::addColumn<std::string>("female");
        QTest::addColumn<std::string>("none");
        QTest::newRow("plain name") << "Smith"s << "Smith"s << "Smith"s << "Smith"s;
        QTest::newRow("pair") << "Smirnov/Smirnova"s << "Smirnov"s << "Smirnova"s << "Smirnov"s;
        QTest::newRow("men only") << "Singh/"s << "Singh"s << ""s << "Singh"s;
        // With no gender the male form is taken unless it is empty, as here, where Kaur steps in.
        // A gender whose side is empty gets an empty form and does not borrow the other.
        QTest::newRow("women only") << "/Kaur"s << ""s << "Kaur"s << "Kaur"s;
        QTest::newRow("blanks belong to the form") << "Van Dijk/Van Dijk"s << "Van Dijk"s << "Van Dijk"s
                                                   << "Van Dijk"s;
        // Such a field is no surname the pickers draw (see below); a lookup still finds either side.
        QTest::newRow("a second slash stays in the female form") << "A/B/C"s << "A"s << "B/C"s << "A"s;
    }
    void surnameForms()
    {
        QFETCH(std::string, field);
        QFETCH(std::string, male);
        QFETCH(std::string, female);
        QFETCH(std::string, none);
        QCOMPARE(std::string(SurnameForm(field, TGender::Male)), male);
        QCOMPARE(std::string(SurnameForm(field, TGender::Female)), female);
        QCOMPARE(std::string(SurnameForm(field, TGender::None)), none);
        // A number that names no gender must act like None, so it is held to the same expected
        // form.
        QCOMPARE(std::string(SurnameForm(field, GenderOf(-1))), none);
    }

    void surnameFieldsWithOneSlashAtMost_data()
    {
        QTest::addColumn<std::string>("field");
        QTest::addColumn<bool>("reads");
        QTest::newRow("plain name") << "Smith"s << true;
        QTest::newRow("empty") << ""s << true;
        QTest::newRow("pair") << "Smirnov/Smirnova"s << true;
        QTest::newRow("one side") << "/Kaur"s << true;
        // Only the number of slashes decides: two empty sides still pass, while a second slash
        // fails even with nothing after it.
        QTest::newRow("slash alone") << "/"s << true;
        QTest::newRow("three forms") << "A/B/C"s << false;
        QTest::newRow("two slashes") << "//"s << false;
        QTest::newRow("trailing second slash") << "Singh//"s << false;
    }
    void surnameFieldsWithOneSlashAtMost()
    {
        QFETCH(std::string, field);
        QFETCH(bool, reads);
        QCOMPARE(ReadsAsSurname(field), reads);
    }

    void traitMarks_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("minAge");
        QTest::addColumn<int>("maxAge");
        // Without a mark the range is 0 to INT_MAX, and a mark with one side left out keeps that
        // default for the missing end.
        QTest::newRow("unmarked") << "storm grey"s << "storm grey"s << 0 << INT_MAX;
        QTest::newRow("from an age") << "greying|35-"s << "greying"s << 35 << INT_MAX;
        QTest::newRow("up to an age") << "freckled|-12"s << "freckled"s << 0 << 12;
        QTest::newRow("between") << "stubbled|16-60"s << "stubbled"s << 16 << 60;
        QTest::newRow("zero is an age") << "round|0-0"s << "round"s << 0 << 0;
        QTest::newRow("the last bar marks") << "a|b|40-"s << "a|b"s << 40 << INT_MAX;
        QTest::newRow("empty text") << "|40-"s << ""s << 40 << INT_MAX;
        // Anything else after a bar is part of the trait.
        QTest::newRow("no number") << "grey|-"s << "grey|-"s << 0 << INT_MAX;
        QTest::newRow("no dash") << "grey|40"s << "grey|40"s << 0 << INT_MAX;
        QTest::newRow("words") << "grey|old-"s << "grey|old-"s << 0 << INT_MAX;
        QTest::newRow("blank in the mark") << "grey|40 -"s << "grey|40 -"s << 0 << INT_MAX;
        // A bound has at most three digits: 999 is read as a number in marksThatFitNoAge, while
        // 1000 leaves the whole mark in the text.
        QTest::newRow("four digits") << "grey|1000-"s << "grey|1000-"s << 0 << INT_MAX;
        QTest::newRow("two dashes") << "grey|1-2-3"s << "grey|1-2-3"s << 0 << INT_MAX;
        QTest::newRow("sign") << "grey|+4-"s << "grey|+4-"s << 0 << INT_MAX;
    }
    void traitMarks()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, text);
        QFETCH(int, minAge);
        QFETCH(int, maxAge);
        const TTraitLine trait = ReadTraitLine(line);
        QCOMPARE(std::string(trait.Text), text);
        QCOMPARE(trait.MinAge, minAge);
        QCOMPARE(trait.MaxAge, maxAge);
    }

    void traitFitsItsAgesOnly()
    {
        const TTraitLine between = ReadTraitLine("stubbled|16-60");
        QVERIFY(!between.Fits(15));
        QVERIFY(between.Fits(16));
        QVERIFY(between.Fits(60));
        QVERIFY(!between.Fits(61));
        // A lower bound above the upper one fits no age.
        const TTraitLine none = ReadTraitLine("odd|60-16");
        for (int age = 0; age <= 255; ++age)
            QVERIFY(!none.Fits(age));
    }

    // The marks that no character's age can fit, which the database tells of.
    void marksThatFitNoAge_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<bool>("fitsNoAge");
        QTest::newRow("unmarked") << "grey"s << false;
        QTest::newRow("reversed") << "odd|60-16"s << true;
        QTest::newRow("one age") << "round|7-7"s << false;
        QTest::newRow("the oldest") << "ancient|254-"s << false;
        // Together with the row before it this ties OldestAge to 254: the loop in the test must
        // find a fit for 254- and none for 255-.
        QTest::newRow("above the oldest") << "ancient|255-"s << true;
        QTest::newRow("far above") << "ancient|999-"s << true;
        QTest::newRow("up to any age") << "young|-999"s << false;
    }
    void marksThatFitNoAge()
    {
        QFETCH(std::string, line);
        QFETCH(bool, fitsNoAge);
        const TTraitLine trait = ReadTraitLine(line);
        QCOMPARE(trait.FitsNoAge(), fitsNoAge);
        // Trying the ages from 0 to OldestAge one by one holds FitsNoAge to what Fits answers:
        // 60-16 fits none of them, 7-7 fits at 7 alone.
        bool fitsSome = false;
        for (int age = 0; age <= OldestAge; ++age)
            fitsSome |= trait.Fits(age);
        QCOMPARE(fitsSome, !fitsNoAge);
    }
};

QTEST_GUILESS_MAIN(TestNameForms)
#include "tst_nameforms.moc"
