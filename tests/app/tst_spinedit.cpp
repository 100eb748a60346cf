/*
 * Drives a live number box with keys and compares the text it displays with the integer it
 * reports. Every data row gets a fresh, active window from init(), and cleanup() destroys it,
 * because the rewrite on leaving needs real focus. Text may lie outside 1 .. 10 while it is
 * edited: value() clamps what it reads, and the text itself catches up when the focus leaves, a
 * step is made or a value is set.
 */
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "SpinEdit.h"

// The number box of the forename count: 1 .. 10, typed text clamped when read.
class TestSpinEdit : public QObject
{
    Q_OBJECT

    QWidget* FWindow = nullptr;
    // Like FOther, a child of FWindow: deleting the window frees both, so neither pointer is valid
    // between cleanup() and the next init().
    TSpinEdit* FBox = nullptr;
    QLineEdit* FOther = nullptr;

    // The editor inside the box, for selecting its text or setting it without typing.
    QLineEdit* Edit() const { return FBox->findChild<QLineEdit*>(); }

private slots:
    void init()
    {
        FWindow = new QWidget;
        auto* layout = new QVBoxLayout(FWindow);
        FBox = new TSpinEdit(1, 10, FWindow);
        FOther = new QLineEdit(FWindow);
        layout->addWidget(FBox);
        layout->addWidget(FOther);
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(FWindow));
        FBox->setFocus();
        QTRY_VERIFY(FBox->hasFocus());
    }
    void cleanup()
    {
        delete FWindow;
        FWindow = nullptr;
    }

    // Refused characters are left out of the text and the rest stays: " 6.2" becomes 62 and reads
    // as 10. Text that is no integer reads as 1, yet 99999999999, too big for an int, still reads
    // as 10.
    void typedTextIsReadClamped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("25 goes through and reads as 10") << "25"
                                                         << "25" << 10;
        QTest::newRow("empty reads as 1") << ""
                                          << "" << 1;
        QTest::newRow("0 reads as 1") << "0"
                                      << "0" << 1;
        QTest::newRow("7") << "7"
                           << "7" << 7;
        QTest::newRow("plus sign") << "+3"
                                   << "+3" << 3;
        QTest::newRow("minus") << "-4"
                               << "-4" << 1;
        QTest::newRow("sign alone is no integer") << "-"
                                                  << "-" << 1;
        QTest::newRow("sign in the middle is no integer") << "5-"
                                                          << "5-" << 1;
        QTest::newRow("letters refused") << "a5b"
                                         << "5" << 5;
        QTest::newRow("blank and dot refused") << " 6.2"
                                               << "62" << 10;
        QTest::newRow("too long for an integer") << "99999999999"
                                                 << "99999999999" << 10;
    }
    void typedTextIsReadClamped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, value);
        // Empties the box first, so the row's text does not join the number already there. The
        // empty row then types nothing.
        Edit()->selectAll();
        QTest::keyClick(FBox, Qt::Key_Delete);
        QTest::keyClicks(FBox, typed);
        QCOMPARE(FBox->text(), text);
        QCOMPARE(FBox->value(), value);
    }

    void textIsRewrittenWhenTheFocusLeaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("25") << "25"
                            << "10";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("plus sign") << "+3"
                                   << "3";
    }
    void textIsRewrittenWhenTheFocusLeaves()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rewritten);
        Edit()->selectAll();
        QTest::keyClick(FBox, Qt::Key_Delete);
        QTest::keyClicks(FBox, typed);
        FOther->setFocus();
        // The rewrite belongs to the loss of focus, so the text is compared only once the other
        // field has it.
        QTRY_VERIFY(FOther->hasFocus());
        QCOMPARE(FBox->text(), rewritten);
    }

    void stepsStayInRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << "3" << int(Qt::Key_Up) << 2 << "5";
        QTest::newRow("down") << "3" << int(Qt::Key_Down) << 1 << "2";
        QTest::newRow("up stops at 10") << "9" << int(Qt::Key_Up) << 3 << "10";
        QTest::newRow("down stops at 1") << "2" << int(Qt::Key_Down) << 3 << "1";
        QTest::newRow("up from typed 25") << "25" << int(Qt::Key_Up) << 1 << "10";
        QTest::newRow("down from typed 25") << "25" << int(Qt::Key_Down) << 1 << "9";
        QTest::newRow("up from empty") << "" << int(Qt::Key_Up) << 1 << "2";
    }
    void stepsStayInRange()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QString, text);
        // Set directly, so "25" and "" are still unclamped at the first key press. A step starts
        // from the clamped value: 25 reads as 10, so Up gives 10 and Down 9; empty reads as 1, so
        // Up gives 2.
        Edit()->setText(start);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(FBox, Qt::Key(key));
        QCOMPARE(FBox->text(), text);
    }

    void setValueClamps_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("below") << -3 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("inside") << 4 << 4;
        QTest::newRow("above") << 25 << 10;
    }
    void setValueClamps()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        FBox->setValue(value);
        QCOMPARE(FBox->value(), expected);
        // Unlike typed text, a set value is rewritten at once, with no focus change.
        QCOMPARE(FBox->text(), QString::number(expected));
    }
};

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
