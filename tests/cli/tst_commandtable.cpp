/*
 * Reads the manual page and the shell completion files from the source tree, turns what they say
 * into plain lists of words, and compares those with lists built from Commands and Options. The
 * page goes from ReadSource through PlainLine into ManPage's map of sections. Completions are
 * mostly obtained by running the real shell in Offers, while ValuedOptionsIn parses the completion
 * file's text instead. The two sides meet in COMPARE_WITH_TABLE, which reports a mismatch in
 * either direction. The tests keep no state between them, so they can run in any order.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include "CommandTable.h"
#include "Formats.h"

namespace {
// The size is passed along with the pointer, so the view need not end in a null character.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Source(const QString& path)
{
    // TESSARIN_SOURCE has to be defined by the build as a string literal, since it is joined to
    // the "/" at compile time.
    return QStringLiteral(TESSARIN_SOURCE "/") + path;
}

QString ReadSource(const QString& path)
{
    QFile file(Source(path));
    // An unreadable file aborts the whole test program, not just the test that asked for it.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

QStringList CommandNames()
{
    QStringList names;
    for (const TCommandSpec& command : Commands)
        names << Q(command.Name);
    return names;
}

// The commands that act on the database: all but help.
QList<const TCommandSpec*> WorkingCommands()
{
    // The entry without a Run function is the one left out. The pointers refer to the entries of
    // Commands itself, not to copies.
    QList<const TCommandSpec*> commands;
    for (const TCommandSpec& command : Commands)
        if (command.Run)
            commands << &command;
    return commands;
}

// Keeps the order of Options and adds the leading dashes, which the table's names do not have.
QStringList OptionsOf(const TCommandSpec& command)
{
    QStringList options;
    for (const TOptionSpec& option : Options)
        if (command.Takes.contains(option.Key))
            options << "--" + Q(option.Name);
    return options;
}

// Asks only the commands with a Run function, so what help takes has no bearing on the answer.
bool EveryCommandTakes(TOption option)
{
    const QList<const TCommandSpec*> commands = WorkingCommands();
    return std::all_of(commands.begin(), commands.end(),
                       [&](const TCommandSpec* command) { return command->Takes.contains(option); });
}

QStringList CommandsTaking(TOption option)
{
    QStringList commands;
    for (const TCommandSpec* command : WorkingCommands())
        if (command->Takes.contains(option))
            commands << Q(command->Name);
    return commands;
}

// What one list lacks of the table's and has beyond it, said of where the list is; empty when the
// two agree.
QString Differences(const QStringList& table, const QStringList& found, const QString& where)
{
    // Membership is all that counts: order is ignored, and an item repeated in one list still
    // matches a single one in the other. With a table of a, b and found b, c, the message says
    // that the place lacks a and has c.
    QStringList missing, extra;
    for (const QString& item : table)
        if (!found.contains(item))
            missing << item;
    for (const QString& item : found)
        if (!table.contains(item))
            extra << item;
    QString message;
    if (!missing.isEmpty())
        message += where + " lacks " + missing.join(", ") + ". ";
    if (!extra.isEmpty())
        message += where + " has " + extra.join(", ") + ", not in the table of commands. ";
    return message;
}

// A macro rather than a function because QVERIFY2 returns from the function it is expanded in: a
// failure here ends the test itself, and nothing after it runs. The arguments must not mention a
// variable called differences, which the one declared inside would hide.
#define COMPARE_WITH_TABLE(table, found, where)                                                              \
    do {                                                                                                     \
        const QString differences = Differences(table, found, where);                                        \
        QVERIFY2(differences.isEmpty(), qPrintable(differences));                                            \
    } while (false)

// One entry of the manual page (a .TP paragraph, or what a section says before its first), its
// requests and fonts taken away.
struct TManEntry
{
    // The line after .TP, such as an option with its value; empty for what a section says before
    // its first .TP.
    QString Tag;
    QString Text;
};

// A request's arguments, quoted ones kept whole.
QStringList RequestArguments(const QString& line)
{
    QStringList arguments;
    // The closing quote is optional, so an argument left open runs to the end of the line. For
    // "two words" three, with the quotes as shown, the result is two arguments: two words, and
    // three.
    static const QRegularExpression argument(R"rx("([^"]*)"?|(\S+))rx");
    // hasCaptured tells an empty quoted argument, which is kept as an empty string, from a match
    // of the unquoted alternative.
    for (const QRegularExpressionMatch& match : argument.globalMatch(line))
        arguments << (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
    return arguments;
}

// A line of the page as a reader sees it.
QString PlainLine(const QString& line)
{
    QString text = line;
    if (line.startsWith('.')) {
        // The request is the first word without its dot: ".BR show ," gives BR, with show and the
        // comma as arguments.
        const QString request = line.section(' ', 0, 0).mid(1);
        const QStringList arguments = RequestArguments(line.section(' ', 1));
        if (request == "B" || request == "I")
            text = arguments.join(' ');
        else if (QStringList{"BI", "BR", "IB", "IR", "RB", "RI"}.contains(request))
            text = arguments.join("");
        else
            return {};
    }
    static const QRegularExpression font(R"(\\f[RPIB])");
    // The backslash escape \e is replaced last, so that the backslash it leaves is not taken for
    // the start of another escape: "\e-" has to become "\-", not "-".
    return text.remove(font)
        .replace("\\-", "-")
        .replace("\\(lq", "“")
        .replace("\\(rq", "”")
        .replace("\\e", "\\");
}

// The sections of the manual page by their titles, each a list of its entries.
QMap<QString, QList<TManEntry>> ManPage()
{
    QMap<QString, QList<TManEntry>> sections;
    // Points at a value inside the map. It stays valid when later sections are added, because
    // inserting into a QMap does not move the existing values.
    QList<TManEntry>* section = nullptr;
    bool tagNext = false;
    for (const QString& line : ReadSource("docs/man/tessarin-cli.1").split('\n')) {
        if (line.startsWith(".SH ")) {
            // The title is joined from its arguments, so a quoted title and an unquoted one of the
            // same words give the same key.
            section = &sections[RequestArguments(line.mid(4)).join(' ')];
            // The entry for the section's opening text is added even if there is none, so each
            // section found has a first entry and last() below always has something to return.
            section->append(TManEntry{});
        } else if (line == ".TP" && section) {
            // Only the single line after .TP becomes the tag; the lines that follow are added to
            // the text.
            section->append(TManEntry{});
            tagNext = true;
        } else if (section) {
            const QString text = PlainLine(line);
            QString& into = tagNext ? section->last().Tag : section->last().Text;
            // Lines are joined with one space, so a phrase broken over two lines of the page still
            // reads as one.
            if (!text.isEmpty())
                into += (into.isEmpty() ? "" : " ") + text;
            tagNext = false;
        }
    }
    return sections;
}

// The commands an entry names in parentheses, as "(generate, show)": the options that only some
// commands take say which.
QStringList CommandsNamedIn(const QString& text)
{
    static const QRegularExpression parentheses(R"(\(([^()]*)\))");
    const QStringList commands = CommandNames();
    for (const QRegularExpressionMatch& match : parentheses.globalMatch(text)) {
        // Spaces, commas and full stops separate the words, so "(generate, show)" gives generate
        // and show.
        const QStringList words = match.captured(1).split(QRegularExpression("[ ,.]+"), Qt::SkipEmptyParts);
        // Parentheses that do not open with a command's name are an ordinary remark, and the
        // search goes on to the next pair.
        if (words.isEmpty() || !commands.contains(words.first()))
            continue;
        // Words between the names, such as "and", are dropped. The first list found is the answer,
        // and later parentheses are not read.
        QStringList named;
        for (const QString& word : words)
            if (commands.contains(word) && !named.contains(word))
                named << word;
        return named;
    }
    // With no list found, the comparison reports all the commands that take the option as lacking.
    return {};
}

// The shells whose completions are checked, with where each reads its file.
const char* const Shells[] = {"bash", "zsh", "fish"};

QString CompletionFile(const QString& shell)
{
    if (shell == "bash")
        return Source("cli/completions/tessarin-cli.bash");
    if (shell == "zsh")
        return Source("cli/completions/_tessarin-cli");
    return Source("cli/completions/tessarin-cli.fish");
}

// What the shell's completion offers at the end of a command line, as a user's Tab asks for it.
QStringList Offers(const QString& shell, const QString& line)
{
    // In the bash call, "_" fills $0, so the file is $1 and the line $2. read drops a trailing
    // space, so an empty word is added for it: "tessarin-cli " becomes two words with COMP_CWORD
    // 1, the position where a new word starts. The zsh script is given the directory of
    // completions rather than the file.
    QStringList arguments;
    if (shell == "bash")
        arguments = {"-c",
                     R"(source "$1"; read -ra COMP_WORDS <<< "$2"; [[ $2 == *" " ]] && COMP_WORDS+=("")
                        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tessarin_cli; printf "%s\n" "${COMPREPLY[@]}")",
                     "_", CompletionFile(shell), line};
    else if (shell == "zsh")
        arguments = {Source("tests/install/complete.zsh"), Source("cli/completions"), line};
    else
        arguments = {"-c", "source $argv[1]; complete -C $argv[2]", CompletionFile(shell), line};
    QProcess process;
    process.start(shell, arguments);
    // waitForFinished also returns false when the process could not start. Failing, or taking over
    // a minute, aborts the whole program.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s could not complete \"%s\": %s", qPrintable(shell), qPrintable(line),
               process.readAllStandardError().constData());
    QStringList offers;
    for (const QString& offer : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        // fish puts a tab and a description after each word, which is cut off here. The empty line
        // bash prints when it has no offers is dropped below.
        const QString word = offer.section('\t', 0, 0).trimmed();
        if (!word.isEmpty() && !offers.contains(word))
            offers << word;
    }
    return offers;
}

// The options a completion file gives a value, read from how each shell is told so: bash's list of
// options followed by a value, zsh's "--name=[", fish's -x or -r.
QStringList ValuedOptionsIn(const QString& shell)
{
    const QString text = QString::fromUtf8([&] {
        QFile file(CompletionFile(shell));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    QStringList options;
    if (shell == "bash") {
        // The list must stand in double quotes right after "local valued="; without a match the
        // result is empty and all the options are reported as lacking.
        const QRegularExpressionMatch valued =
            QRegularExpression(R"rx(local valued="([^"]*)")rx").match(text);
        options = valued.captured(1).split(' ', Qt::SkipEmptyParts);
    } else if (shell == "zsh") {
        // The option must follow an opening single quote directly, as in '--format=[, which gives
        // --format.
        for (const QRegularExpressionMatch& match :
             QRegularExpression(R"('(--[a-z-]+)=\[)").globalMatch(text))
            options << match.captured(1);
    } else {
        // Each line is read by itself, so -x or -r must stand on the same line as -l, and as a
        // flag of its own: the word boundary keeps -xa from matching.
        for (const QString& line : text.split('\n')) {
            const QRegularExpressionMatch option = QRegularExpression(R"( -l ([a-z-]+)\b)").match(line);
            if (option.hasMatch() && QRegularExpression(R"( -[xr]\b)").match(line).hasMatch())
                options << "--" + option.captured(1);
        }
    }
    // A completion file may name the same option once for each command that takes it.
    options.removeDuplicates();
    return options;
}
} // namespace

// The manual page and the shell completions against the table of commands the program's parser
// and help are made from: every command and option, which commands take which option, which
// options take a value and the values offered.
class TestCommandTable : public QObject
{
    Q_OBJECT

    void RequireShell(const QString& shell)
    {
#ifdef Q_OS_WIN
        QSKIP("the completions are for the shells of Linux");
#endif
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP(qPrintable("no " + shell + " here"));
    }

private slots:
    void manPageDescribesEveryCommand()
    {
        const QList<TManEntry> entries = ManPage()["COMMANDS"];
        QStringList described;
        // Only the tag's first word counts, so a command with several entries for its different
        // arguments is listed once.
        for (const TManEntry& entry : entries)
            if (!entry.Tag.isEmpty() && !described.contains(entry.Tag.section(' ', 0, 0)))
                described << entry.Tag.section(' ', 0, 0);
        COMPARE_WITH_TABLE(CommandNames(), described, "tessarin-cli.1's COMMANDS");
    }

    void manPageDescribesEveryOption()
    {
        const QList<TManEntry> entries = ManPage()["OPTIONS"];
        QStringList described;
        for (const TManEntry& entry : entries)
            for (const QString& word : entry.Tag.split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
                if (word.startsWith("--"))
                    described << word;
        // These two are added by hand to the rows of Options, as the page has to describe them
        // too.
        QStringList table{"--help", "--version"};
        for (const TOptionSpec& option : Options)
            table << "--" + Q(option.Name);
        COMPARE_WITH_TABLE(table, described, "tessarin-cli.1's OPTIONS");

        // What it says first: the options every command takes.
        QStringList everywhere;
        for (const TOptionSpec& option : Options)
            if (EveryCommandTakes(option.Key))
                everywhere << "--" + Q(option.Name);
        // first() is reached only if the section was found: without it, described is empty, the
        // comparison above fails on --help and the test has already returned.
        const QString intro = entries.first().Text;
        QStringList said;
        for (const QRegularExpressionMatch& match : QRegularExpression("--[a-z-]+").globalMatch(intro))
            said << match.captured();
        COMPARE_WITH_TABLE(everywhere, said, "tessarin-cli.1's sentence on the options every command takes");
    }

    void manPageOptionEntries_data()
    {
        QTest::addColumn<int>("option");
        for (const TOptionSpec& option : Options)
            QTest::addRow("--%s", option.Name.data()) << static_cast<int>(option.Key);
    }
    void manPageOptionEntries()
    {
        QFETCH(int, option);
        const TOptionSpec& spec = OptionSpec(static_cast<TOption>(option));
        const QString name = "--" + Q(spec.Name);
        const QList<TManEntry> entries = ManPage()["OPTIONS"];
        // Whole words are compared, so an option is not mistaken for a longer one that begins with
        // its name.
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const TManEntry& e) {
            return e.Tag.split(QRegularExpression("[ ,]+")).contains(name);
        });
        if (entry == entries.end())
            QSKIP("no entry: manPageDescribesEveryOption says so");

        // Its value, named as the help names it.
        const QString value = entry->Tag.section(' ', 1);
        QVERIFY2(value.compare(Q(spec.ValueName), Qt::CaseInsensitive) == 0,
                 qPrintable("tessarin-cli.1 gives " + name + " the value \"" + value +
                            "\"; the help gives it \"" + Q(spec.ValueName) + "\""));

        // The commands that take it, unless all do.
        if (!EveryCommandTakes(spec.Key))
            COMPARE_WITH_TABLE(CommandsTaking(spec.Key), CommandsNamedIn(entry->Text),
                               "tessarin-cli.1's list of the commands taking " + name);
    }

    void completionOffersTheCommands_data()
    {
        QTest::addColumn<QString>("shell");
        for (const char* shell : Shells)
            QTest::newRow(shell) << shell;
    }
    void completionOffersTheCommands()
    {
        QFETCH(QString, shell);
        RequireShell(shell);
        COMPARE_WITH_TABLE(CommandNames(), Offers(shell, "tessarin-cli "), shell + "'s commands");
    }

    // The first word after a command, where the table gives it as a choice ("first|surname NAME"),
    // and help's, a command.
    void completionOffersTheFirstWord_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("words");
        for (const char* shell : Shells)
            for (const TCommandSpec& command : Commands) {
                // From "first|surname NAME" this takes "first|surname", which is split into first
                // and surname. Commands whose first argument is not a choice get no row.
                const QString first = Q(command.Arguments).section(' ', 0, 0);
                if (!command.Run)
                    QTest::addRow("%s, %s", shell, command.Name.data())
                        << shell << Q(command.Name) << CommandNames();
                else if (first.contains('|'))
                    QTest::addRow("%s, %s", shell, command.Name.data())
                        << shell << Q(command.Name) << first.split('|');
            }
    }
    void completionOffersTheFirstWord()
    {
        QFETCH(QString, shell);
        QFETCH(QString, command);
        QFETCH(QStringList, words);
        RequireShell(shell);
        COMPARE_WITH_TABLE(words, Offers(shell, "tessarin-cli " + command + " "),
                           shell + "'s words after " + command);
    }

    void completionOffersEachCommandsOptions_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("command");
        for (const char* shell : Shells)
            for (const TCommandSpec* command : WorkingCommands())
                QTest::addRow("%s, %s", shell, command->Name.data()) << shell << Q(command->Name);
    }
    void completionOffersEachCommandsOptions()
    {
        QFETCH(QString, shell);
        QFETCH(QString, command);
        RequireShell(shell);
        // There is no space after the dashes, so the shell completes that word rather than
        // starting a new one.
        QStringList offers = Offers(shell, "tessarin-cli " + command + " --");
        // --help is not among the options the table gives a command, so it would otherwise count
        // as an extra.
        offers.removeAll("--help");
        // The name came from the table in the data function, so the lookup finds its command.
        COMPARE_WITH_TABLE(OptionsOf(*CommandNamed(command.toStdString())), offers,
                           shell + "'s options for " + command);
    }

    void completionKnowsWhichOptionsTakeAValue_data()
    {
        // Gives the same column and the same row for each shell.
        completionOffersTheCommands_data();
    }
    void completionKnowsWhichOptionsTakeAValue()
    {
        // No shell is required here, because the completion file is only read, not run.
        QFETCH(QString, shell);
        QStringList valued;
        for (const TOptionSpec& option : Options)
            if (!option.ValueName.empty())
                valued << "--" + Q(option.Name);
        COMPARE_WITH_TABLE(valued, ValuedOptionsIn(shell), shell + "'s options with a value");
    }

    void completionOffersTheChoices_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<int>("option");
        for (const char* shell : Shells)
            for (const TOptionSpec& option : Options)
                if (!option.Choices.empty() || option.Key == TOption::Format)
                    QTest::addRow("%s, --%s", shell, option.Name.data())
                        << shell << static_cast<int>(option.Key);
    }
    void completionOffersTheChoices()
    {
        QFETCH(QString, shell);
        QFETCH(int, option);
        RequireShell(shell);
        const TOptionSpec& spec = OptionSpec(static_cast<TOption>(option));
        QStringList choices = Q(spec.Choices).split(' ', Qt::SkipEmptyParts);
        if (spec.Key == TOption::Format) {
            // The core's formats, and the PDF that generate and show write.
            for (const TFormatName& format : FormatNames)
                choices << format.Name;
            choices << "pdf";
        }
        // The first command in the table that takes the option stands for the rest, so an option
        // with choices needs at least one working command that takes it.
        const QString command = CommandsTaking(spec.Key).first();
        COMPARE_WITH_TABLE(choices, Offers(shell, "tessarin-cli " + command + " --" + Q(spec.Name) + " "),
                           shell + "'s values for --" + Q(spec.Name));
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc file is included after the class
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
