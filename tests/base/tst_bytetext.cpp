#include <QTest>

#include "ByteText.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestByteText : public QObject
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
        QTest::newRow("mixed in one page") << "\xC3\xA9|\xE9"s << QString::fromUtf8("é|é");
        QTest::newRow("truncated sequence") << "a\xC3"s << QString::fromUtf8("aÃ");
        QTest::newRow("overlong form is not utf-8") << "\xC0\xAF"s << QString::fromUtf8("À¯");
        QTest::newRow("four-byte character") << "\xF0\x9F\x90\x89"s << QString::fromUtf8("🐉");
        QTest::newRow("empty") << ""s << QString();
    }
    void decoding()
    {
        QFETCH(std::string, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeBytes(bytes), text);
    }

    // The same decoding, as UTF-8 bytes for programs that write text out.
    void toUtf8_data() { decoding_data(); }
    void toUtf8()
    {
        QFETCH(std::string, bytes);
        QFETCH(QString, text);
        QCOMPARE(ToUtf8(bytes), text.toStdString());
    }
};

QTEST_GUILESS_MAIN(TestByteText)
#include "tst_bytetext.moc"
