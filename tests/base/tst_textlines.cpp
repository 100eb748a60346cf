#include <QTest>

#include "TextLines.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}
} // namespace

// The one line cutter the list files and the settings files share.
class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::vector<std::string>>("lines");
        using L = std::vector<std::string>;
        QTest::newRow("LF") << "a\nb"s << L{"a", "b"};
        QTest::newRow("CR LF is one break") << "a\r\nb\r\n"s << L{"a", "b"};
        QTest::newRow("CR alone") << "a\rb"s << L{"a", "b"};
        QTest::newRow("LF CR is two breaks") << "a\n\rb"s << L{"a", "", "b"};
        QTest::newRow("a final break adds no line") << "a\n"s << L{"a"};
        QTest::newRow("empty lines are lines") << "\n\na\r\n\r\n"s << L{"", "", "a", ""};
        QTest::newRow("empty text") << ""s << L{};
        QTest::newRow("breaks past sixteen bytes") << std::string(40, 'x') + "\r\n" + std::string(17, 'y')
                                                   << L{std::string(40, 'x'), std::string(17, 'y')};
        QTest::newRow("NUL is an ordinary byte here") << "a\0b\nc"s << L{"a\0b"s, "c"};
    }
    void lines()
    {
        QFETCH(std::string, text);
        QFETCH(std::vector<std::string>, lines);
        QCOMPARE(Lines(text), lines);
    }

    void stopsWhenAsked()
    {
        std::vector<std::string> seen;
        ForEachLine("a\nb\nc", [&](std::string_view line) {
            seen.emplace_back(line);
            return line != "b";
        });
        QCOMPARE(seen, (std::vector<std::string>{"a", "b"}));
    }

    void aFileEndsAtItsFirstNul()
    {
        QCOMPARE(std::string(TextBeforeNul("a\nb\0c\n"s)), "a\nb"s);
        QCOMPARE(std::string(TextBeforeNul("ab"s)), "ab"s);
    }
};

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
