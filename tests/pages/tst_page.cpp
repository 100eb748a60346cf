/*
 * Checks that HtmlEscape turns markup characters into entities and leaves apostrophes and 8-bit
 * bytes as they are.
 */
#include <QTest>

#include "Page.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestPage : public QObject
{
    Q_OBJECT

private slots:
    void escaping_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("escaped");
        QTest::newRow("markup") << "<script>alert(\"x\")</script>"s
                                << "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"s;
        // Text that already looks like an entity is escaped again, so that a browser shows the
        // four characters typed and not a "<".
        QTest::newRow("ampersand first") << "&lt;"s
                                         << "&amp;lt;"s;
        QTest::newRow("plain and 8-bit bytes kept") << "O'Brien \xE9"s
                                                    << "O'Brien \xE9"s;
    }
    void escaping()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, escaped);
        QCOMPARE(HtmlEscape(text), escaped);
    }
};

QTEST_GUILESS_MAIN(TestPage)
#include "tst_page.moc"
