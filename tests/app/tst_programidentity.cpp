#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

#include "ProgramIdentity.h"

// What the desktop and the user's folders know the program by.
class TestProgramIdentity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    void userFoldersAreNamedAfterTheProgram()
    {
        QCOMPARE(QApplication::applicationName(), "Tessarin");
        QCOMPARE(QApplication::organizationName(), "Korvessa");
#ifdef Q_OS_WIN
        // %LOCALAPPDATA%\Korvessa\Tessarin\cache: Windows keeps a program's cache inside its local data.
        const QString cache = "/Korvessa/Tessarin/cache";
#else
        const QString cache = "/Korvessa/Tessarin";
#endif
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).endsWith(cache));
        // The desktop entry the window belongs to, as dist/ installs it.
        QCOMPARE(QGuiApplication::desktopFileName(), "com.korvessa.Tessarin");
    }

    void iconIsDrawnAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("48") << 48;
        QTest::newRow("256") << 256;
    }
    void iconIsDrawnAtEverySize()
    {
        QFETCH(int, size);
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes().contains(QSize(size, size)), true);
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // A sheet on a transparent ground: the corner clear, the middle painted.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
};

QTEST_MAIN(TestProgramIdentity)
#include "tst_programidentity.moc"
