/*
 * Checks how page bytes become text for display, and that HtmlEscape works on bytes without
 * decoding them. Decoding is decided sequence by sequence: valid UTF-8 is read as such, and a byte
 * that is not part of it is read as Windows-1252.
 */
#include <QTest>

#include "Page.h"
#include "PageText.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "<P>Anna</P>"s << QString("<P>Anna</P>");
        QTest::newRow("utf-8") << "Zo\xC3\xAB \xE2\x82\xAC"s << QString::fromUtf8("Zoë €");
        QTest::newRow("windows-1252") << "Zo\xEB \x80 \x93x\x94"s << QString::fromUtf8("Zoë € “x”");
        // C3 A9 is a valid pair and gives é; the lone E9 after the bar is not valid UTF-8 and
        // gives é through Windows-1252.
        QTest::newRow("mixed in one page") << "\xC3\xA9|\xE9"s << QString::fromUtf8("é|é");
        QTest::newRow("truncated sequence") << "a\xC3"s << QString::fromUtf8("aÃ");
        // Decoded loosely, C0 AF would be a slash. As UTF-8 forbids the longer form, each byte is
        // read alone.
        QTest::newRow("overlong form is not utf-8") << "\xC0\xAF"s << QString::fromUtf8("À¯");
        QTest::newRow("four-byte character") << "\xF0\x9F\x90\x89"s << QString::fromUtf8("🐉");
        QTest::newRow("empty") << ""s << QString();
    }
    void decoding()
    {
        QFETCH(std::string, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodePageBytes(bytes), text);
    }

    void escaping_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("escaped");
        QTest::newRow("markup") << "<script>alert(\"x\")</script>"s
                                << "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"s;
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

QTEST_GUILESS_MAIN(TestPageText)
#include "tst_pagetext.moc"
