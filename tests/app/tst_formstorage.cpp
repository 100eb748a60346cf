#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <stdexcept>

#include "FormStorage.h"
#include "SettingsSandbox.h"

// The stored window state on a small form of its own: what is kept, under which names and in
// which text forms.
class TestFormStorage : public QObject
{
    Q_OBJECT

    TSettingsSandbox FSandbox;

    struct TForm
    {
        std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
        TFormStorage* Storage = new TFormStorage(Window.get());
        QGroupBox* Group = new QGroupBox("&Group", Window.get());
        QRadioButton* Item = new QRadioButton("Two", Group);
        QSpinBox* Spin = new QSpinBox(Window.get());
        QWidget* Panel = new QWidget(Window.get());
        QPushButton* Unnamed = new QPushButton("Unnamed", Panel);

        TForm()
        {
            Window->resize(300, 200);
            Group->setObjectName("rdoGroup");
            Group->setGeometry(0, 0, 100, 80);
            Item->setGeometry(8, 20, 80, 20);
            Spin->setObjectName("seSpin");
            Spin->setGeometry(0, 90, 80, 22);
            Panel->setObjectName("Panel");
            Panel->setGeometry(100, 0, 100, 100);
        }
    };

private slots:
    void init() { TSettingsSandbox::Clear(); }

    void valuesAreTextUnderOptions()
    {
        TForm form;
        form.Storage->AddStoredProp({"rdoGroup_ItemIndex",
                                     [&] { return QString::number(form.Item->isChecked() ? 1 : 0); },
                                     [](const QString&) {}});
        form.Storage->AddStoredProp(
            {"chk_Checked", [] { return TFormStorage::BooleanText(true); }, [](const QString&) {}});
        form.Storage->RestoreFormPlacement();
        form.Item->setChecked(true);
        form.Window->setGeometry(30, 40, 320, 210);
        form.Storage->SaveFormPlacement();

        const auto settings = TSettingsSandbox::Open();
        QVERIFY(settings->fileName().contains("Korvessa"));
        QVERIFY(settings->childGroups() == QStringList{"Options"});
        settings->beginGroup("Options");
        QCOMPARE(settings->value("rdoGroup_ItemIndex"), "1");
        QCOMPARE(settings->value("chk_Checked"), "True");
        QCOMPARE(settings->value("Left"), "30");
        QCOMPARE(settings->value("Top"), "40");
        QCOMPARE(settings->value("Width"), "320");
        QCOMPARE(settings->value("Height"), "210");
        QCOMPARE(settings->value("PixelsPerInch").toString(),
                 QString::number(qRound(form.Window->screen()->logicalDotsPerInch())));
        QVERIFY(settings->contains("ActiveControl"));
    }

    void optionsComeBackInOrderAndAbsentOnesAreLeft()
    {
        TSettingsSandbox::Write({{"b", "2"}, {"a", "1"}, {"c", "3"}});
        TForm form;
        QStringList written;
        for (const QString name : {"c", "missing", "a", "b"})
            form.Storage->AddStoredProp(
                {name, [] { return QString(); },
                 [&written, name](const QString& text) { written << name + "=" + text; }});
        form.Storage->RestoreFormPlacement();
        QCOMPARE(written, (QStringList{"c=3", "a=1", "b=2"}));
    }

    void aFailingOptionLeavesTheRest()
    {
        TSettingsSandbox::Write({{"a", "1"}, {"b", "2"}});
        TForm form;
        QStringList written;
        form.Storage->AddStoredProp({"a", [] { return QString(); },
                                     [](const QString&) { throw std::runtime_error("no such value"); }});
        form.Storage->AddStoredProp(
            {"b", [] { return QString(); }, [&](const QString& text) { written << "b=" + text; }});
        QSignalSpy restored(form.Storage, &TFormStorage::RestorePlacement);
        // The error is told once the rest is restored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.Storage->RestoreFormPlacement());
        QCOMPARE(written, QStringList{"b=2"});
        QCOMPARE(restored.count(), 1);
    }

    void activeControlName_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("name");
        QTest::newRow("radio item gives its group") << "item"
                                                    << "rdoGroup";
        QTest::newRow("spin box editor gives the spin box") << "spin"
                                                            << "seSpin";
        QTest::newRow("unnamed control gives the named one around it") << "unnamed"
                                                                       << "Panel";
        QTest::newRow("nothing focused") << ""
                                         << "";
    }
    void activeControlName()
    {
        QFETCH(QString, focus);
        QFETCH(QString, name);
        TForm form;
        form.Window->show();
        QVERIFY(QTest::qWaitForWindowActive(form.Window.get()));
        const QHash<QString, QWidget*> targets = {
            {"item", form.Item}, {"spin", form.Spin}, {"unnamed", form.Unnamed}};
        if (focus.isEmpty())
            form.Window->setFocus();
        else
            targets[focus]->setFocus();
        QCOMPARE(form.Storage->ActiveControlName(), name);
    }

    void integerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "25" << 25;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("trailing letters") << "3x" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }
    void integerText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(TFormStorage::IntegerOrZero(text), value);
    }

    void booleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: not a boolean
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("any case") << "tRUE" << 1;
        QTest::newRow("number") << "1" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void booleanText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const std::optional<bool> b = TFormStorage::Boolean(text);
        QCOMPARE(b ? int(*b) : -1, value);
        if (b)
            QCOMPARE(TFormStorage::BooleanText(*b), *b ? "True" : "False");
    }
};

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
