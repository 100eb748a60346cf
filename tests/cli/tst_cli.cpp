#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#include "CharacterFile.h"
#include "FileNames.h"
#include "Fixture.h"
#include "RecordingMessages.h"
#include "TinyDisk.h"

using namespace std::string_literals;

namespace {
struct TRun
{
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// A small database: two first names of each gender, three surnames of two origins, a
// Windows-1252 meaning, one-line traits and skills.
void WriteDatabase(const TFixtureDir& db)
{
    WriteOneLineDatabase(db);
    db.Write("Male_Names.dat", "John|God is gracious (Hebrew)\nAled|offspring (Welsh)\n");
    db.Write("Female_Names.dat", "Anna|grace (Hebrew)\nRen\xE9\x65|reborn (French)\n");
    db.Write("LastNames.dat", "SMITH|English|metalworker\nJones|Welsh|son of John\nLLOYD|Welsh|grey\n");
}
} // namespace

// The command-line program run as a user runs it: every command and format, seeds, the checks
// on its options and on the database, and the files it saves.
class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFixtureDir> FDb;
    QString FIni; // the settings file every run names

    TRun Run(const QStringList& arguments) const
    {
        return RunOn(QString::fromStdString(FDb->Dir()), arguments);
    }

    // input: what standard input holds; output: a file standard output goes to instead of a pipe.
    TRun RunOn(const QString& db, QStringList arguments, const QByteArray& input = {},
               const QString& output = {}) const
    {
        arguments << "--db" << db << "--ini" << FIni;
        QProcess process;
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        process.start(TESSARIN_CLI, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            qFatal("tessarin-cli did not finish");
        QByteArray messages = process.readAllStandardError();
#ifdef Q_OS_WIN
        // Messages are text for a console, with Windows' line ends; the output stays bytes.
        messages.replace("\r\n", "\n");
#endif
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), messages};
    }

    // A shell command line in which $CLI is the program run on the test's database.
    TRun Shell(const QString& script) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CLI", TESSARIN_CLI);
        environment.insert("DB", QString::fromStdString(FDb->Dir()));
        process.setProcessEnvironment(environment);
        process.start("/bin/sh", {"-c", script});
        if (!process.waitForFinished(60000))
            qFatal("the shell did not finish");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // The lines of JSON Lines output, each of which must be one object.
    static QList<QJsonObject> JsonLines(const QByteArray& out)
    {
        QList<QJsonObject> objects;
        if (!out.endsWith('\n'))
            return objects;
        for (const QByteArray& line : out.chopped(1).split('\n')) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            if (error.error != QJsonParseError::NoError || !document.isObject())
                return {};
            objects << document.object();
        }
        return objects;
    }

    QJsonArray Characters(const QStringList& arguments) const
    {
        const TRun run = Run(QStringList{"generate", "--format", "json"} + arguments);
        if (run.Status != 0)
            qWarning("%s", run.Err.constData());
        return QJsonDocument::fromJson(run.Out).array();
    }

private slots:
    void init()
    {
        FDb = std::make_unique<TFixtureDir>();
        WriteDatabase(*FDb);
        FIni = QString::fromStdString(FDb->Write("settings.ini", "[Options]\n"));
    }

    void everyCommandInEveryFormat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // a text the output holds, in every format
        const std::pair<const char*, QStringList> commands[] = {
            {"generate", {"generate", "--count", "3", "--physical", "--numerology", "all", "--seed", "5"}},
            {"browse surnames", {"browse", "surnames"}},
            {"browse any", {"browse", "any"}},
            {"lookup first", {"lookup", "first", "ANNA", "--gender", "female"}},
            {"lookup surname", {"lookup", "surname", "jones"}},
            {"numerology", {"numerology", "Tab", "Kat"}},
        };
        const char* const expected[] = {"Skills", "Welsh", "Robin", "grace", "son of John", "Kat"};
        for (const char* format : {"json", "jsonl", "markdown", "text", "html"})
            for (size_t i = 0; i < std::size(commands); ++i)
                QTest::addRow("%s, %s", commands[i].first, format)
                    << commands[i].second + QStringList{"--format", format}
                    << (QString(format).startsWith("json") && i == 0 ? QString("skills")
                                                                     : QString(expected[i]));
    }
    void everyCommandInEveryFormat()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Err.isEmpty(), run.Err.constData());
        QVERIFY2(run.Out.contains(expected.toUtf8()), run.Out.constData());
        const QString format = arguments.last();
        if (format == "json") {
            QJsonParseError error;
            QJsonDocument::fromJson(run.Out, &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
        }
        if (format == "jsonl")
            QVERIFY2(!JsonLines(run.Out).isEmpty(), run.Out.constData());
        if (format == "html")
            QVERIFY(run.Out.startsWith("<HTML><HEAD><TITLE>"));
    }

    void jsonHoldsEveryFieldByName()
    {
        const QJsonArray characters = Characters(
            {"--gender", "female", "--forenames", "2", "--physical", "--count", "20", "--seed", "3"});
        QCOMPARE(characters.size(), 20);
        bool sawWindows1252 = false;
        for (const QJsonValue& value : characters) {
            const QJsonObject c = value.toObject();
            QCOMPARE(c["format"].toInt(), 1);
            QCOMPARE(c["gender"].toInt(), 1);
            const QJsonArray forenames = c["forenames"].toArray();
            QCOMPARE(forenames.size(), 2);
            for (const QJsonValue& forename : forenames) {
                const QJsonObject slot = forename.toObject();
                for (const char* key : {"name", "origin", "meaning", "numerology", "initial"})
                    QVERIFY2(slot[key].isString(), key);
                sawWindows1252 |= slot["name"].toString() == QString::fromUtf8("Renée");
            }
            QVERIFY(c["surname"].toObject()["origin"].isString());
            QVERIFY(c["fullName"].toString().endsWith(c["surname"].toObject()["name"].toString()));
            QVERIFY(!c["fullNameNumerology"].toString().isEmpty());
            const QJsonObject body = c["physique"].toObject();
            QCOMPARE(body["eyeColor"].toString(), QString("Female_EyeColor value"));
            QVERIFY(body["age"].isDouble() && body["age"].toInt() < 40);
            QVERIFY(body["height"].toString().startsWith("4'") || body["height"].toString().startsWith("5'"));
            QCOMPARE(c["skills"].toArray().size(), 4);
            QCOMPARE(c["skills"].toArray()[0].toObject()["name"].toString(), QString("Archery"));
            for (const char* key : {"strength", "endurance", "health", "magic"})
                QVERIFY2(c[key].isDouble(), key);
        }
        QVERIFY(sawWindows1252);
    }

    void seedsRepeatBatches()
    {
        const QStringList batch{"generate", "--count",    "50",       "--forenames",
                                "3",        "--physical", "--format", "json"};
        const TRun first = Run(batch + QStringList{"--seed", "77"});
        QCOMPARE(first.Status, 0);
        QCOMPARE(Run(batch + QStringList{"--seed", "77"}).Out, first.Out);
        QVERIFY(Run(batch + QStringList{"--seed", "78"}).Out != first.Out);
        // A batch drawn within one millisecond still differs from one character to the next.
        QVERIFY(QJsonDocument::fromJson(first.Out).array()[0] !=
                QJsonDocument::fromJson(first.Out).array()[1]);

        // Without a seed the batch says which it took, and that seed gives it again.
        const TRun unseeded = Run(batch);
        QVERIFY2(unseeded.Err.startsWith("seed: "), unseeded.Err.constData());
        const QString seed = QString(unseeded.Err).mid(6).trimmed();
        QCOMPARE(Run(batch + QStringList{"--seed", seed}).Out, unseeded.Out);
    }

    void uniqueNamesUpToWhatTheDatabaseGives()
    {
        // Two male first names and three surnames: six full names.
        const QJsonArray characters = Characters({"--count", "6", "--unique", "--seed", "1"});
        std::set<QString> names;
        for (const QJsonValue& c : characters)
            names.insert(c.toObject()["fullName"].toString());
        QCOMPARE(names.size(), size_t(6));

        const TRun tooMany = Run({"generate", "--count", "7", "--unique", "--seed", "1"});
        QCOMPARE(tooMany.Status, 1);
        QVERIFY2(tooMany.Err.contains("at most 6 different full names"), tooMany.Err.constData());
        QVERIFY(tooMany.Out.isEmpty());
    }

    void genderAnyDrawsTheListsOfNoGender()
    {
        const QJsonObject c = Characters({"--gender", "any", "--physical", "--seed", "2"})[0].toObject();
        QVERIFY(c["fullName"].toString().startsWith("Robin "));
        QCOMPARE(c["gender"].toInt(), 255);
        QCOMPARE(c["physique"].toObject()["nose"].toString(), QString("Nose value"));
    }

    void originFilter()
    {
        // A name of another culture that came from the language filtered for is no match.
        FDb->Write(
            "Male_Names.dat",
            "John|God is gracious (Hebrew)\nAled|offspring (Welsh)\nTristano|sad (Italian, from Welsh)\n");
        const QJsonArray characters = Characters({"--origin", "WELSH", "--count", "30", "--seed", "4"});
        QCOMPARE(characters.size(), 30);
        for (const QJsonValue& c : characters) {
            QCOMPARE(c.toObject()["surname"].toObject()["origin"].toString(), QString("Welsh"));
            QCOMPARE(c.toObject()["forenames"].toArray()[0].toObject()["name"].toString(), QString("Aled"));
        }
        const TRun none = Run({"generate", "--origin", "Norse"});
        QCOMPARE(none.Status, 1);
        QVERIFY2(none.Err.contains("has a meaning labelled containing \"Norse\""), none.Err.constData());
        WriteDatabase(*FDb);
    }

    // --culture takes a culture whole, case ignored; the cultures command counts each file's
    // entries of each.
    void cultures()
    {
        FDb->Write("Male_Names.dat", "John|God is gracious (English, from Hebrew)\nAled|offspring (Welsh)\n"
                                     "Tristano|sad (Italian, from Welsh)\n");
        const QJsonArray characters = Characters({"--culture", "welsh", "--count", "20", "--seed", "4"});
        QCOMPARE(characters.size(), 20);
        for (const QJsonValue& c : characters) {
            QCOMPARE(c.toObject()["surname"].toObject()["origin"].toString(), QString("Welsh"));
            QCOMPARE(c.toObject()["forenames"].toArray()[0].toObject()["name"].toString(), QString("Aled"));
        }
        const TRun none = Run({"generate", "--culture", "Wel"});
        QCOMPARE(none.Status, 1);
        QVERIFY2(none.Err.contains("have no culture \"Wel\""), none.Err.constData());
        const TRun list = Run({"cultures"});
        QCOMPARE(list.Status, 0);
        QCOMPARE(list.Out, QByteArray("Culture\tMale\tFemale\tAny\tSurnames\nEnglish\t1\t0\t0\t1\n"
                                      "French\t0\t1\t0\t0\nHebrew\t0\t1\t0\t0\nItalian\t1\t0\t0\t0\n"
                                      "Welsh\t1\t0\t0\t2\n"));
        const QJsonArray json = QJsonDocument::fromJson(Run({"cultures", "--format", "json"}).Out).array();
        QCOMPARE(json.size(), 5);
        QCOMPARE(json[4].toObject()["culture"].toString(), "Welsh");
        QCOMPARE(json[4].toObject()["surnames"].toInt(), 2);
        WriteDatabase(*FDb);
    }

    // reroll draws one part of a saved character again: the rest stays, the input stays unless
    // --output names it, and the same seed gives the same result.
    void reroll()
    {
        const TFixtureDir out;
        QCOMPARE(Run({"generate", "--seed", "8", "--physical", "--save-dir", QString::fromStdString(out.Dir())}).Status, 0);
        const QString input = QString::fromStdString(out.Dir()) + QDir(QString::fromStdString(out.Dir())).entryList({"*.tschar"}).first();
        const QByteArray before = [&] {
            QFile f(input);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QStringList args{"reroll", input, "--part", "scores", "--format", "json", "--seed", "3"};
        const TRun run = Run(args);
        QCOMPARE(run.Status, 0);
        QCOMPARE(Run(args).Out, run.Out);
        const QJsonObject rerolled = QJsonDocument::fromJson(run.Out).array()[0].toObject();
        const QJsonObject original =
            QJsonDocument::fromJson(Run({"show", input, "--format", "json"}).Out).array()[0].toObject();
        for (const char* kept : {"fullName", "forenames", "surname", "physique", "skills", "gender"})
            QCOMPARE(rerolled[kept], original[kept]);
        QVERIFY(rerolled["strength"] != original["strength"] || rerolled["magic"] != original["magic"]);
        QFile file(input);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        const QString saved = QString::fromStdString(out.Path("new.tschar"));
        QCOMPARE(Run({"reroll", input, "--part", "skills", "--output", saved}).Status, 0);
        QVERIFY(QFile::exists(saved));
        QCOMPARE(Run({"reroll", input, "--part", "skills", "--output", input}).Status, 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() != before);

        const TRun missing = Run({"reroll", "none.tschar", "--part", "skills"});
        QCOMPARE(missing.Status, 1);
        QVERIFY(missing.Err.contains("No such character file"));
    }

    // The part drawn again is always shown, without --physical too: the physique, and the scores,
    // which the sheet shows only in its physical block.
    void rerollShowsThePartDrawnAgain_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("physical, text") << "physical"
                                        << "text"
                                        << "  Physical: eyes ";
        QTest::newRow("physical, markdown") << "physical"
                                            << "markdown"
                                            << "**Physical:** eyes ";
        QTest::newRow("physical, html") << "physical"
                                        << "html"
                                        << "<H3>Physical Attributes</H3>";
        QTest::newRow("scores, html") << "scores"
                                      << "html"
                                      << "<B>Strength</B>:";
    }
    void rerollShowsThePartDrawnAgain()
    {
        QFETCH(QString, part);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        const TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        QCOMPARE(Run({"generate", "--seed", "8", "--save-dir", dir}).Status, 0);
        const QString input = dir + "/" + QDir(dir).entryList(QDir::Files).first();
        const TRun run = Run({"reroll", input, "--part", part, "--format", format, "--seed", "3"});
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Out.contains(shown.toUtf8()), run.Out.constData());
    }

    // A part that cannot be drawn again for the culture asked for is an error that names it, and the
    // file named by --output, the input itself, stays as it was.
    void rerollThatCannotBeDrawnKeepsTheFile_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("culture");
        QTest::addColumn<QString>("message");
        QTest::newRow("surname, no such culture") << "surname"
                                                  << "welch"
                                                  << "have no culture \"welch\"";
        QTest::newRow("first names, no such culture") << "forenames"
                                                      << "welch"
                                                      << "have no culture \"welch\"";
        // The fixture's Hebrew names are first names only.
        QTest::newRow("surname, a culture without family names")
            << "surname"
            << "hebrew"
            << "The culture \"hebrew\" has no family names";
        QTest::newRow("first names, none for the gender") << "forenames"
                                                          << "french"
                                                          << "No first name in";
    }
    void rerollThatCannotBeDrawnKeepsTheFile()
    {
        QFETCH(QString, part);
        QFETCH(QString, culture);
        QFETCH(QString, message);
        const TFixtureDir out;
        QCOMPARE(
            Run({"generate", "--seed", "8", "--save-dir", QString::fromStdString(out.Path("cast"))}).Status,
            0);
        const QString input = QString::fromStdString(
            out.Write("f.tschar", ReadAll(out.Path("cast") + "/" +
                                          QDir(QString::fromStdString(out.Path("cast")))
                                              .entryList(QDir::Files)
                                              .first()
                                              .toStdString())));
        const std::string before = ReadAll(input.toStdString());
        const TRun run =
            Run({"reroll", input, "--part", part, "--culture", culture, "--output", input, "--seed", "1"});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.startsWith("tessarin-cli: ") && run.Err.contains(message.toUtf8()),
                 run.Err.constData());
        QVERIFY(run.Out.isEmpty());
        QVERIFY(ReadAll(input.toStdString()) == before);
        QCOMPARE(QDir(QString::fromStdString(out.Dir())).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"f.tschar"});
    }

    // A culture without family names gives its characters none; with --origin as well, a pair that
    // no name meets is named whole.
    void cultureWithoutFamilyNamesAndOrigin()
    {
        const QJsonArray characters =
            Characters({"--culture", "Hebrew", "--gender", "female", "--seed", "2"});
        QCOMPARE(characters.size(), 1);
        QCOMPARE(characters[0].toObject()["fullName"].toString(), QString("Anna"));
        QCOMPARE(characters[0].toObject()["surname"].toObject()["name"].toString(), QString());
        const TRun both = Run({"generate", "--culture", "welsh", "--origin", "eng"});
        QCOMPARE(both.Status, 1);
        QVERIFY2(
            both.Err.contains("is of the culture \"welsh\" and has a meaning labelled containing \"eng\"."),
            both.Err.constData());
    }

    // A database folder or settings file named on the command line that is not there, or cannot
    // be read, is an error that names it, whatever the command; nothing is written.
    void missingDatabaseOrSettingsFail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("db");      // relative to the fixture's folder; empty: the fixture
        QTest::addColumn<QString>("ini");     // the same
        QTest::addColumn<QString>("message"); // %1: the fixture's folder
        // The folder is named as the program names folders: with the platform's separator.
        const QString separator = QDir::separator();
        const QString noDb = "tessarin-cli: There is no database folder \"%1nosuch" + separator + "\".";
        for (const QStringList& command :
             {QStringList{"cultures"}, QStringList{"generate", "--seed", "1"}, QStringList{"browse", "male"},
              QStringList{"numerology", "Tab"}, QStringList{"show", "x.tschar"}})
            QTest::addRow("%s, no database folder", qPrintable(command[0])) << command << "nosuch"
                                                                            << "" << noDb;
        QTest::newRow("a file for the database folder")
            << QStringList{"cultures"} << "settings.ini"
            << ""
            << "tessarin-cli: There is no database folder \"%1settings.ini" + separator + "\".";
        QTest::newRow("no settings file") << QStringList{"generate", "--seed", "1"} << ""
                                          << "nosuch.ini"
                                          << "tessarin-cli: Cannot open file \"%1nosuch.ini\". ";
        QTest::newRow("a folder for the settings file")
            << QStringList{"cultures"} << ""
            << "."
            << "tessarin-cli: Cannot open file \"%1.\". It is a folder";
    }
    void missingDatabaseOrSettingsFail()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, db);
        QFETCH(QString, ini);
        QFETCH(QString, message);
        const QString dir = QString::fromStdString(FDb->Dir());
        if (!ini.isEmpty())
            FIni = dir + ini;
        const TRun run = RunOn(db.isEmpty() ? dir : dir + db, arguments);
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.startsWith(message.arg(dir).toUtf8()), run.Err.constData());
        QVERIFY(run.Out.isEmpty());
    }

    // A batch as a PDF: one character a page, or four a page as cards.
    void pdf_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("pages");
        QTest::newRow("a page each") << QStringList{} << 5;
        QTest::newRow("cards") << QStringList{"--cards"} << 2;
    }
    void pdf()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, pages);
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("poppler-utils is not installed: the PDF cannot be read back");
        const TFixtureDir out;
        const QString pdf = QString::fromStdString(out.Path("cast.pdf"));
        const TRun run = Run(QStringList{"generate", "--count", "5", "--seed", "2", "--format", "pdf", "--output", pdf} +
                             arguments);
        QCOMPARE(run.Status, 0);
        QVERIFY(run.Out.isEmpty());
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished();
        QVERIFY(info.readAllStandardOutput().contains(QString("Pages:           %1\n").arg(pages).toUtf8()));
    }

    // A PDF that cannot be written fails naming the file and the system's reason; an earlier file
    // stays as it was, with nothing left beside it.
    void pdfWriteErrors_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk fills up") << "tiny disk" << QString(std::strerror(ENOSPC));
#ifdef Q_OS_WIN
        QTest::newRow("no such folder") << "missing folder" << QString("Path not found");
#else
        QTest::newRow("no such folder") << "missing folder" << QString(std::strerror(ENOENT));
#endif
    }
    void pdfWriteErrors()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        std::optional<TTinyDisk> disk;
        if (place == "tiny disk") {
            disk.emplace(root.path());
            if (!disk->Mounted())
                QSKIP("a tmpfs cannot be mounted here");
        }
        const QString folder = root.path() + (place == "missing folder" ? "/none/" : "/");
        const QString pdf = folder + "cast.pdf";
        if (place != "missing folder") {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old pdf") == 7);
        }
        const TRun run =
            Run({"generate", "--count", "60", "--seed", "2", "--format", "pdf", "--output", pdf});
        QCOMPARE(run.Status, 1);
        const QByteArray message =
            "tessarin-cli: Cannot create file \"" + pdf.toUtf8() + "\". " + reason.toUtf8();
        QVERIFY2(run.Err.contains(message), run.Err.constData());
        const auto files = [](const QString& dir) {
            return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        if (place == "missing folder") {
            QCOMPARE(files(root.path()), QStringList());
            return;
        }
        QCOMPARE(files(folder), QStringList{"cast.pdf"});
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old pdf"));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << "no command given";
        QTest::newRow("unknown command") << QStringList{"roll"} << "unknown command \"roll\"";
        QTest::newRow("unknown option") << QStringList{"generate", "--colour"} << "Unknown option 'colour'";
        QTest::newRow("count zero") << QStringList{"generate", "--count", "0"}
                                    << "--count takes a whole number";
        QTest::newRow("forenames eleven") << QStringList{"generate", "--forenames", "11"} << "--forenames";
        QTest::newRow("format") << QStringList{"browse", "male", "--format", "xml"}
                                << "--format takes one of";
        QTest::newRow("gender") << QStringList{"generate", "--gender", "other"} << "--gender takes one of";
        QTest::newRow("option of another command")
            << QStringList{"browse", "male", "--count", "2"} << "--count is not an option of browse";
        QTest::newRow("lookup without name")
            << QStringList{"lookup", "first"} << "lookup takes first or surname";
        QTest::newRow("show without files") << QStringList{"show"} << "show needs one or more";
        QTest::newRow("reroll without part") << QStringList{"reroll", "x.tschar"} << "reroll needs --part";
        QTest::newRow("reroll, two files")
            << QStringList{"reroll", "a.tschar", "b.tschar", "--part", "skills"} << "reroll takes one character file";
        QTest::newRow("pdf without output") << QStringList{"generate", "--format", "pdf"} << "--format pdf needs --output";
        QTest::newRow("pdf of a list") << QStringList{"browse", "male", "--format", "pdf"} << "--format pdf is for";
        QTest::newRow("output without pdf") << QStringList{"generate", "--output", "x"} << "--output is for --format pdf";
        QTest::newRow("cards without pdf") << QStringList{"generate", "--cards"} << "--cards is for --format pdf";
        QTest::newRow("format of generate")
            << QStringList{"generate", "--format", "xml"}
            << "--format takes one of: json, jsonl, markdown, text, html, pdf";
        QTest::newRow("empty culture")
            << QStringList{"generate", "--culture", ""} << "--culture takes the name of a culture";
        QTest::newRow("empty culture, reroll")
            << QStringList{"reroll", "x.tschar", "--part", "surname", "--culture="}
            << "--culture takes the name";
        QTest::newRow("reroll, forenames eleven")
            << QStringList{"reroll", "x.tschar", "--part", "forenames", "--forenames", "11"} << "--forenames";
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TRun run = Run(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(message.toUtf8()), run.Err.constData());
        // The seed is told only by a command that runs.
        QVERIFY2(!run.Err.contains("seed:"), run.Err.constData());
        QVERIFY(run.Out.isEmpty());
    }

    void helpAndVersion()
    {
        const TRun help = Run({"--help"});
        QCOMPARE(help.Status, 0);
        for (const char* word : {"generate", "--seed", "--save-dir", "numerology TEXT", "help [COMMAND]"})
            QVERIFY2(help.Out.contains(word), word);
        QCOMPARE(Run({"help"}).Out, help.Out);
        QVERIFY(Run({"--version"}).Out.startsWith("tessarin-cli "));

        // A command's help: its usage and its options only.
        const TRun generate = Run({"help", "generate"});
        QCOMPARE(generate.Status, 0);
        QVERIFY2(generate.Out.startsWith("Usage: tessarin-cli generate [options]\n"),
                 generate.Out.constData());
        for (const char* option : {"--seed <seed>", "--count <n>", "--format <format>", "--db <dir>"})
            QVERIFY2(generate.Out.contains(option), option);
        QVERIFY(!generate.Out.contains("--part"));
        QCOMPARE(Run({"generate", "--help"}).Out, generate.Out);
        QVERIFY(Run({"help", "show"}).Out.startsWith("Usage: tessarin-cli show FILE.tschar... [options]"));
        for (const QString& line : QString(Run({"help", "lookup"}).Out).split('\n'))
            QVERIFY2(line.size() <= 79, qPrintable(line));

        const TRun unknown = Run({"help", "roll"});
        QCOMPARE(unknown.Status, 2);
        QVERIFY2(unknown.Err.contains("unknown command \"roll\""), unknown.Err.constData());
        QVERIFY(unknown.Out.isEmpty());
    }

    // Output that cannot be written is a failure with a message, whatever is written and however
    // much; nothing of the batch is saved.
    void writeErrorsFail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("one character") << QStringList{"generate", "--seed", "1"};
        QTest::newRow("a batch larger than a block")
            << QStringList{"generate", "--count", "20000", "--seed", "1", "--format", "json"};
        QTest::newRow("json lines, one by one")
            << QStringList{"generate", "--count", "3", "--format", "jsonl"};
        QTest::newRow("a list") << QStringList{"browse", "surnames"};
        QTest::newRow("a lookup") << QStringList{"lookup", "surname", "smith"};
        QTest::newRow("help") << QStringList{"help", "generate"};
        QTest::newRow("version") << QStringList{"--version"};
    }
    void writeErrorsFail()
    {
        QFETCH(QStringList, arguments);
        if (!QFileInfo::exists("/dev/full"))
            QSKIP("no /dev/full here");
        TFixtureDir out;
        const QString cast = QString::fromStdString(out.Path("cast"));
        if (arguments.first() == "generate")
            arguments << "--save-dir" << cast;
        const TRun run = RunOn(QString::fromStdString(FDb->Dir()), arguments, {}, "/dev/full");
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains("tessarin-cli: Cannot write the output: No space left on device."),
                 run.Err.constData());
        QCOMPARE(QDir(cast).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A closed output fails; a reader that stops early does not, and a batch it stops reading
    // still saves its files.
    void closedOutputAndAReaderThatStops()
    {
        if (!QFileInfo::exists("/bin/sh") || !QFileInfo::exists("/dev/full"))
            QSKIP("no POSIX shell here");
        const TRun closed = Shell("\"$CLI\" generate --seed 1 --db \"$DB\" >&-");
        QCOMPARE(closed.Status, 1);
        QVERIFY2(closed.Err.contains("Cannot write the output: Bad file descriptor."),
                 closed.Err.constData());

        TFixtureDir out;
        const TRun stopped =
            Shell("set -e; \"$CLI\" generate --count 500 --seed 1 --format jsonl --db \"$DB\" "
                  "--save-dir \"" +
                  QString::fromStdString(out.Path("cast")) + "\" | head -n 2; echo \"status ${?}\"");
        QVERIFY2(stopped.Err.isEmpty(), stopped.Err.constData());
        QCOMPARE(JsonLines(stopped.Out.left(stopped.Out.lastIndexOf("status"))).size(), 2);
        QVERIFY(stopped.Out.endsWith("status 0\n"));
        QCOMPARE(QDir(QString::fromStdString(out.Path("cast"))).entryList(QDir::Files).size(), 500);
    }

    // A signal that stops a batch while it stages its files takes them away, and the program ends
    // as the signal ends one.
    void aSignalStopsABatchAndRemovesItsFiles_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("format");
#ifndef Q_OS_UNIX
        QSKIP("POSIX signals: Windows' console events are not sent from here");
#else
        QTest::newRow("Ctrl+C") << int(SIGINT) << QStringList{"--format", "jsonl"};
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList{};
        QTest::newRow("SIGHUP, the terminal gone") << int(SIGHUP) << QStringList{"--format", "json"};
        QTest::newRow("SIGTERM, a PDF")
            << int(SIGTERM) << QStringList{"--format", "pdf", "--output", "cast.pdf"};
#endif
    }
    void aSignalStopsABatchAndRemovesItsFiles()
    {
#ifdef Q_OS_UNIX
        QFETCH(int, signal);
        QFETCH(QStringList, format);
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(out.Dir()));
        // Nobody reads the output: the program may well be waiting to write it when the signal comes.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(TESSARIN_CLI,
                      QStringList{"generate", "--count", "10000000", "--save-dir", dir, "--seed", "1", "--db",
                                  QString::fromStdString(FDb->Dir()), "--ini", FIni} +
                          format);
        QVERIFY(process.waitForStarted());
        // Some files staged, then the signal.
        const auto staged = [&] {
            for (const QFileInfo& folder :
                 QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                if (!QDir(folder.filePath()).isEmpty())
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(staged(), 30000);
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("tessarin-cli: Interrupted: no file was saved in \"" + dir.toUtf8() + "\"."),
                 err.constData());
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QDir(QString::fromStdString(out.Dir())).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
#endif
    }

    // The staging folder a batch could not remove (its process killed) goes at the next batch into
    // that folder; nothing else does, a batch's that still runs included.
    void staleStagingFoldersAreCleared_data()
    {
        QTest::addColumn<QString>("name");      // %1: a process id
        QTest::addColumn<QStringList>("files"); // in the folder
        QTest::addColumn<bool>("running");      // the process id is one that runs
        QTest::addColumn<bool>("removed");
        const QStringList staged{"01-John-Smith.tschar", "02-Aled-Jones.tschar.4242.0.new"};
        QTest::newRow("of a process gone") << ".tessarin-%1-0.partial" << staged << false << true;
        QTest::newRow("empty, of a process gone")
            << ".tessarin-%1-7.partial" << QStringList{} << false << true;
        QTest::newRow("of a process that runs") << ".tessarin-%1-0.partial" << staged << true << false;
        QTest::newRow("holding a file no batch writes")
            << ".tessarin-%1-0.partial" << QStringList{"01-John-Smith.tschar", "notes.txt"} << false << false;
        QTest::newRow("holding a folder")
            << ".tessarin-%1-0.partial" << QStringList{"sub/"} << false << false;
        QTest::newRow("another name") << ".tessarin-%1-0.partial-old" << staged << false << false;
        QTest::newRow("no process id") << ".tessarin-x%1-0.partial" << staged << false << false;
        QTest::newRow("a link to a folder")
            << ".tessarin-%1-0.partial" << QStringList{"->"} << false << false;
    }
    void staleStagingFoldersAreCleared()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(bool, running);
        QFETCH(bool, removed);
        qint64 pid = QCoreApplication::applicationPid();
        if (!running) {
            // A process that has ended: its id is free (until the system hands it out again).
            QProcess gone;
            gone.start(TESSARIN_CLI, {"--version"});
            QVERIFY(gone.waitForStarted());
            pid = gone.processId();
            QVERIFY(gone.waitForFinished());
        }
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        const QString staging = dir + "/" + name.arg(pid);
        const QString elsewhere = QString::fromStdString(out.Path("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile(elsewhere + "/keep.tschar").open(QIODevice::WriteOnly));
        if (files == QStringList{"->"}) {
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(QFile::link(elsewhere, staging));
        } else {
            QVERIFY(QDir().mkpath(staging));
        }
        for (const QString& file : files) {
            if (file.endsWith('/'))
                QVERIFY(QDir().mkpath(staging + "/" + file));
            else if (file != "->")
                QVERIFY(QFile(staging + "/" + file).open(QIODevice::WriteOnly));
        }
        QCOMPARE(Run({"generate", "--count", "2", "--save-dir", dir, "--seed", "3"}).Status, 0);
        QCOMPARE(QFileInfo::exists(staging), !removed);
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);
        QVERIFY(QFileInfo::exists(elsewhere + "/keep.tschar"));
        if (!removed && files != QStringList{"->"})
            for (const QString& file : files)
                QVERIFY2(QFileInfo::exists(staging + "/" + file), qPrintable(file));
    }

    // JSON Lines: the very objects of the JSON array, one a line.
    void jsonLinesAreTheArraysObjects_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("generate") << QStringList{"generate", "--count", "25", "--physical", "--seed", "8"};
        QTest::newRow("browse") << QStringList{"browse", "surnames"};
    }
    void jsonLinesAreTheArraysObjects()
    {
        QFETCH(QStringList, arguments);
        const QJsonArray array =
            QJsonDocument::fromJson(Run(arguments + QStringList{"--format", "json"}).Out).array();
        const TRun lines = Run(arguments + QStringList{"--format", "jsonl"});
        QCOMPARE(lines.Status, 0);
        const QList<QJsonObject> objects = JsonLines(lines.Out);
        QCOMPARE(objects.size(), array.size());
        QVERIFY(!objects.isEmpty());
        for (qsizetype k = 0; k < objects.size(); ++k)
            QCOMPARE(objects[k], array[k].toObject());
    }

    // show - reads a character file from standard input, as show FILE reads it.
    void showReadsStandardInput()
    {
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        QCOMPARE(Run({"generate", "--count", "2", "--physical", "--save-dir", dir, "--seed", "4"}).Status, 0);
        const QStringList saved = QDir(dir).entryList(QDir::Files);
        QFile file(dir + "/" + saved[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString db = QString::fromStdString(FDb->Dir());
        for (const char* format : {"text", "json", "html"}) {
            const QStringList show{"show", "--physical", "--numerology", "all", "--format", format};
            const TRun fromFile = Run(show + QStringList{dir + "/" + saved[0], dir + "/" + saved[1]});
            const TRun fromInput = RunOn(db, show + QStringList{"-", dir + "/" + saved[1]}, bytes);
            QCOMPARE(fromInput.Status, 0);
            QVERIFY2(fromInput.Err.isEmpty(), fromInput.Err.constData());
            QCOMPARE(fromInput.Out, fromFile.Out);
        }
        const TRun damaged = RunOn(db, {"show", "-"}, bytes.left(100));
        QCOMPARE(damaged.Status, 1);
        QCOMPARE(damaged.Err, QByteArray("tessarin-cli: standard input: Damaged Character File\n"));
        QVERIFY(damaged.Out.isEmpty());
        const TRun empty = RunOn(db, {"show", "-"});
        QCOMPARE(empty.Status, 1);
        QCOMPARE(empty.Err, QByteArray("tessarin-cli: standard input: Damaged Character File\n"));
    }

    // Readings the program could not give are a failure: the output holds the rest.
    void missingOrUnreadableNumerologyTableFails()
    {
        FDb->Remove("Numerology.ini");
        for (const QStringList& arguments :
             {QStringList{"browse", "surnames"}, {"lookup", "surname", "jones"}, {"numerology", "Tab"}}) {
            const TRun run = Run(arguments);
            QCOMPARE(run.Status, 1);
            QCOMPARE(run.Err, QByteArray("tessarin-cli: ERROR\n"));
            QVERIFY(!run.Out.isEmpty());
        }
        // A file that cannot be read reads as Unknown in the window; here it is said.
        const QString table = QString::fromStdString(FDb->Path("Numerology.ini"));
        if (!QFile::link("/proc/sys/vm/drop_caches", table) || QFile(table).open(QIODevice::ReadOnly))
            QSKIP("no file here refuses to be read");
        for (const QStringList& arguments :
             {QStringList{"browse", "surnames"}, {"numerology", "Tab"}, {"generate", "--seed", "1"}}) {
            const TRun run = Run(arguments);
            QCOMPARE(run.Status, 1);
            QVERIFY2(run.Err.contains("Numerology.ini"), run.Err.constData());
        }
    }

    void brokenDatabaseFailsAndSavesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // empty: the file is removed
        QTest::addColumn<QString>("message");
        QTest::newRow("no first names") << "Male_Names.dat" << QByteArray() << "there is no";
        QTest::newRow("no surnames") << "LastNames.dat" << QByteArray() << "LastNames.dat";
        QTest::newRow("empty first names") << "Male_Names.dat" << QByteArray("\r\n") << "holds no first name";
        QTest::newRow("no numerology table") << "Numerology.ini" << QByteArray() << "Numerology.ini";
        // Drawn at some point of the batch: the files saved before are taken back.
        QTest::newRow("surname without origin")
            << "LastNames.dat" << QByteArray("Smith|English|x\nBroken\n") << "List index out of bounds (2)";
    }
    void brokenDatabaseFailsAndSavesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        if (bytes.isEmpty())
            FDb->Remove(file.toStdString());
        else
            FDb->Write(file.toStdString(), bytes.toStdString());
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        const TRun run = Run({"generate", "--count", "40", "--save-dir", dir, "--seed", "9"});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains(message.toUtf8()), run.Err.constData());
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void savedFilesLoadInTheWindowsLoader()
    {
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        const QStringList batch{"generate", "--count", "12", "--physical", "--save-dir", dir, "--seed", "11"};
        const TRun run = Run(batch + QStringList{"--format", "json"});
        QCOMPARE(run.Status, 0);
        const QJsonArray characters = QJsonDocument::fromJson(run.Out).array();
        QStringList files = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(files.size(), 12);
        for (int i = 0; i < files.size(); ++i) {
            TCharacter record{};
            TRecordingMessages messages;
            const std::string path = CoreFileName(dir + "/" + files[i]);
            QCOMPARE(LoadCharacter(record, path, messages), TLoadResult::Loaded);
            const QString fullName = characters[i].toObject()["fullName"].toString();
            QCOMPARE(QString::fromStdString(record.FullName.Str()), fullName);
            QVERIFY2(files[i].startsWith(QString("%1-").arg(i + 1, 2, 10, QChar('0'))), qPrintable(files[i]));
        }
        // The same batch again keeps the first files and names its own apart.
        QCOMPARE(Run(batch).Status, 0);
        const QStringList both = QDir(dir).entryList(QDir::Files);
        QCOMPARE(both.size(), 24);
        for (QString file : files)
            QVERIFY(both.contains(file.replace(".tschar", "-2.tschar")));
    }

    // Each file that cannot be shown is a message that names it; the others are shown.
    void showNamesEachFileItCannotShow_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QString>("message");  // %1: the file's name
        QTest::newRow("cut short") << QByteArray("\x01short") << "tessarin-cli: %1: Damaged Character File\n";
        QTest::newRow("empty: no version to tell")
            << QByteArray("") << "tessarin-cli: %1: Damaged Character File\n";
        QTest::newRow("another version") << QByteArray("\x02") + QByteArray(13245, 'x')
                                         << "tessarin-cli: %1: Not Created With This Version\n";
        QTest::newRow("missing") << QByteArray() << "tessarin-cli: No such character file: %1\n";
    }
    void showNamesEachFileItCannotShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("cast"));
        QCOMPARE(Run({"generate", "--count", "2", "--save-dir", dir, "--seed", "12"}).Status, 0);
        const QStringList saved = QDir(dir).entryList(QDir::Files);
        const QString bad = QString::fromStdString(QTest::currentDataTag() == QString("missing")
                                                       ? out.Path("b.tschar")
                                                       : out.Write("b.tschar", bytes.toStdString()));
        const TRun run = Run({"show", dir + "/" + saved[0], bad, dir + "/" + saved[1], "--format", "json"});
        QCOMPARE(run.Status, 1);
        QCOMPARE(QString(run.Err), message.arg(bad));
        const QJsonArray shown = QJsonDocument::fromJson(run.Out).array();
        QCOMPARE(shown.size(), 2);
        QVERIFY(saved[1].contains(shown[1].toObject()["fullName"].toString().replace(' ', '-')));
    }

    // Folders and files named in any letters, as arguments and as saved names: on Windows they
    // reach the program as wide strings and must reach the file system as such.
    void filesNamedInAnyLettersAreSavedAndShown()
    {
        TFixtureDir out;
        const QString dir = QString::fromStdString(out.Path("Χαρακτήρες Jürgen Łukasz"));
        QCOMPARE(
            Run({"generate", "--count", "4", "--gender", "female", "--save-dir", dir, "--seed", "1"}).Status,
            0);
        const QStringList saved = QDir(dir).entryList(QDir::Files);
        QCOMPARE(saved.size(), 4);
        QVERIFY2(saved.join(' ').contains("Renée"), qPrintable(saved.join(' ')));
        const QString greek = dir + "/Ήρωας.tschar";
        QVERIFY(QFile::copy(dir + "/" + saved[0], greek));
        QStringList show{"show", greek};
        for (const QString& file : saved)
            show << dir + "/" + file;
        const TRun run = Run(show + QStringList{"--format", "json"});
        QCOMPARE(run.Status, 0);
        QCOMPARE(QJsonDocument::fromJson(run.Out).array().size(), 5);
    }

    // A seed gives the same bytes on every system the program is built for (the Windows build's
    // tests run under Wine): the expected files were written by the Linux build. The database
    // mixes CR LF, CR and LF line ends and Windows-1252 and UTF-8 lists. After a deliberate change
    // of the draws, copy the .actual file a failure leaves in the test's folder over the old one.
    void seedGivesTheSameBytesOnEverySystem_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("male, text") << "male"
                                    << "text"
                                    << "generate.txt";
        QTest::newRow("female, json") << "female"
                                      << "json"
                                      << "generate.json";
        QTest::newRow("any, markdown") << "any"
                                       << "markdown"
                                       << "generate.md";
        QTest::newRow("female, html: the window's sheets") << "female"
                                                           << "html"
                                                           << "generate.html";
    }
    void seedGivesTheSameBytesOnEverySystem()
    {
        QFETCH(QString, gender);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const TRun run = RunOn(TESSARIN_TEST_DATA "/seed",
                               {"generate", "--count", "12", "--gender", gender, "--forenames", "3",
                                "--physical", "--numerology", "all", "--seed", "2026", "--format", format});
        QCOMPARE(run.Status, 0);
        QFile golden(TESSARIN_TEST_DATA "/golden/seed/" + expected);
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        if (run.Out != golden.readAll()) {
            QFile actual(expected + ".actual");
            QVERIFY(actual.open(QIODevice::WriteOnly) && actual.write(run.Out) == run.Out.size());
            QFAIL(qPrintable("the output differs; it is in " + QFileInfo(actual).absoluteFilePath()));
        }
    }

    void lookupOfAnUnknownNameFails()
    {
        const TRun run = Run({"lookup", "surname", "Nobody"});
        QCOMPARE(run.Status, 1);
        QVERIFY2(run.Err.contains("\"Nobody\" is not in the surnames"), run.Err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
