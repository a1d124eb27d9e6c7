// What every command of the command line does alike, run for each of them through a shell: -o
// into pipes, named pipes and names that are bytes, a repeated option, --help and --version, and
// the man page's section of its options.
#include "cli/commandline.h"
#include "tests/support/process.h"
#include "tests/support/tinybdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

const QByteArray Bdf = testfonts::TinyBdf;

// A command with the arguments of a run that succeeds in a folder holding a.h and tiny.bdf, the
// man page's section that documents its options, and how many options its help lists at least.
struct Command {
    const char* name;
    const char* arguments;
    const char* manSection;
    int options;
};

const Command Commands[] = {
    {"convert", "a.h", "OPTIONS", 16},
    {"font", "--chars A tiny.bdf", "FONT OPTIONS", 16},
};

// A script run in the folder; $RUN stands for the command with its arguments.
struct Case {
    const char* name;
    // {command} is replaced by the command's name here too, as the help case needs in its usage
    // line.
    const char* script;
    // The exit status of the whole script, which is not always the program's own unless the script
    // saves and returns it.
    int status;
    // Standard output: the plain run's output when true, else exactly out.
    bool plainOutput;
    std::string out;
    // Compared in full, so an empty text demands that nothing reaches standard error.
    std::string err; // with {command} for the command's name
};

// Scripts that look at files or messages after the run save its status first, as the next command
// would overwrite $?. Those with 2>err print only the first line of the message to standard
// output, so it is expected in out while err stays empty. In the name that is not UTF-8, octal 351
// for printf is the same byte as \xe9 in the expected message, and the 0 from grep -c shows that
// no such file was made.
const Case Cases[] = {
    {"StandardOutputByNameIntoAPipe", "$RUN -o /dev/stdout | cat", 0, true, {}, {}},
    // The named pipe stays one, and its reader gets the output.
    {"NamedPipe",
     "mkfifo fifo && { cat fifo > got & } && $RUN -o fifo && wait && test -p fifo && cat got",
     0,
     true,
     {},
     {}},
    {"OutputNameThatIsNoUtf8",
     "$RUN -o \"$(printf 'caf\\351.h')\"; status=$?; ls | grep -c caf; exit $status", 1, false,
     "0\n", "caf\xe9.h: cannot write: a new file's name must be UTF-8\n"},
    {"RepeatedOption",
     "$RUN --radix hex --radix dec 2>err; s=$?; head -1 err; exit $s",
     2,
     false,
     "tessarin {command}: --radix is given more than once\n",
     {}},
    {"RepeatedFlag",
     "$RUN --crlf --crlf 2>err; s=$?; head -1 err; exit $s",
     2,
     false,
     "tessarin {command}: --crlf is given more than once\n",
     {}},
    {"RepeatedOutputByItsTwoNames",
     "$RUN -o x.h --output y.h 2>err; s=$?; head -1 err; ls x.h y.h 2>/dev/null | wc -l; exit $s",
     2,
     false,
     "tessarin {command}: -o is given more than once\n0\n",
     {}},
    {"Version", "$RUN --version", 0, false, "tessarin " TESSARIN_VERSION "\n", {}},
    {"HelpInTheSameWords",
     "$RUN --help | grep -E '^Usage: tessarin {command} |^  -h, --help +Show this help and "
     "exit\\.$|^  --version +Show the version and exit\\.$|^  -o, --output <file> +Write the "
     "file' | wc -l",
     0,
     false,
     "4\n",
     {}},
    // Named as {name} is; Qt's own XBM writer leaves the names empty.
    {"XbmNamedAfterTheFile",
     "$RUN -o my-pic.xbm && head -2 my-pic.xbm | cut -d' ' -f2",
     0,
     false,
     "my_pic_width\nmy_pic_height\n",
     {}},
    {"ImageExtensionItDoesNotWrite",
     "$RUN -o sheet.jpg 2>err; s=$?; head -1 err; test ! -e sheet.jpg && exit $s",
     2,
     false,
     "tessarin {command}: -o sheet.jpg: the pictures written are .png, .bmp, .pbm or .xbm "
     "images, not .jpg\n",
     {}},
};

// One test: a command paired with a case.
struct Param {
    Command command;
    Case test;
};

// The output without the font header's first line, which repeats the command line.
std::string withoutCommandLine(const QByteArray& output) {
    // The compared runs have different arguments, such as an added -o, so a line that repeats them
    // would differ. Output that starts in another way is left whole.
    return output.startsWith("/* Made by:") ? output.mid(output.indexOf('\n') + 1).toStdString()
                                            : output.toStdString();
}

std::string replaced(std::string text, const std::string& command) {
    // Each search starts again from the front, which ends only because no command's name contains
    // the placeholder. The 9 below is the placeholder's length and must change with it.
    for (std::size_t at = text.find("{command}"); at != std::string::npos;
         at = text.find("{command}"))
        text.replace(at, 9, command);
    return text;
}

using testprocess::Result;

Result runScript(const QString& folder, const QString& script) {
    return testprocess::script(folder, script);
}

class Shared : public ::testing::TestWithParam<Param> {};

// Writes the inputs into a fresh folder, runs the command plainly for reference, then runs the
// case's script in the same folder and compares status, output and errors.
TEST_P(Shared, AlikeInEveryCommand) {
    const Param& p = GetParam();
    // Deleted with all its contents when the test ends, so the files one case leaves cannot reach
    // another.
    const QTemporaryDir folder;
    for (const auto& [name, bytes] : {std::pair{"a.h", QByteArray("const char out[1][2]={\n{ 0x1, "
                                                                  "0x80 }\n};\n")},
                                      std::pair{"tiny.bdf", Bdf}}) {
        // Destroyed at the end of each round, which closes the file and flushes its bytes before a
        // shell reads it.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // Defines a shell function run that calls the program with the fixed arguments and then its
    // own, so "$RUN --crlf" becomes "run --crlf" and ends up as the command, its input and --crlf.
    // Only the function's text goes through arg(), so a percent sign in a case's script is left
    // alone.
    const QString script =
        QStringLiteral("run() { \"$TESSARIN\" %1 %2 \"$@\"; }\n")
            .arg(QString::fromLatin1(p.command.name), QString::fromLatin1(p.command.arguments)) +
        QString::fromStdString(replaced(p.test.script, p.command.name))
            .replace(QStringLiteral("$RUN"), QStringLiteral("run"));
    const Result plain =
        runScript(folder.path(), QStringLiteral("run() { \"$TESSARIN\" %1 %2 "
                                                "\"$@\"; }\nrun")
                                     .arg(QString::fromLatin1(p.command.name),
                                          QString::fromLatin1(p.command.arguments)));
    // An assertion that stops the test, because without a good plain run there is nothing to
    // compare the script's output with.
    ASSERT_EQ(plain.status, cli::ExitConverted) << plain.err.constData();
    const Result result = runScript(folder.path(), script);
    EXPECT_EQ(result.status, p.test.status) << result.err.constData();
    if (p.test.plainOutput)
        EXPECT_EQ(withoutCommandLine(result.out), withoutCommandLine(plain.out));
    else
        EXPECT_EQ(result.out.toStdString(), replaced(p.test.out, p.command.name));
    EXPECT_EQ(result.err.toStdString(), replaced(p.test.err, p.command.name));
}

// Pairs every command with every case, so a line added to either table is tested against the whole
// of the other.
std::vector<Param> params() {
    std::vector<Param> all;
    for (const Command& command : Commands) {
        for (const Case& test : Cases)
            all.push_back({command, test});
    }
    return all;
}

// Gives each test a readable name such as convert_NamedPipe in place of a number. GoogleTest
// accepts only letters, digits and underscores here and wants each name once, which binds the
// names in both tables.
INSTANTIATE_TEST_SUITE_P(Commands, Shared, ::testing::ValuesIn(params()), [](const auto& info) {
    return std::string(info.param.command.name) + "_" + info.param.test.name;
});

class SameBytes : public ::testing::TestWithParam<std::pair<Command, const char*>> {};

// Each image format from two fresh processes: the bits past a row's last pixel (10 pixels are
// 16 bits) are 0, not what the memory held, so both files are the same.
TEST_P(SameBytes, EveryRun) {
    const auto& [command, format] = GetParam();
    const QTemporaryDir folder;
    QFile input(folder.filePath(QStringLiteral("in.h")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("const char out[3][2]={{0x20,0x80},{0x02,0xc0},{0x39,0x00}};\n");
    input.close();
    QFile bdf(folder.filePath(QStringLiteral("tiny.bdf")));
    ASSERT_TRUE(bdf.open(QIODevice::WriteOnly) && bdf.write(Bdf) == Bdf.size());
    bdf.close();
    const QString arguments = std::string_view(command.name) == "convert"
                                  ? QStringLiteral("convert --layout rows --width 10 ../in.h")
                                  : QStringLiteral("font --chars A ../tiny.bdf");
    const Result result = runScript(
        folder.path(),
        QStringLiteral("for i in 1 2; do mkdir $i && (cd $i && \"$TESSARIN\" %1 -o out.%2) "
                       "|| exit; done; cmp 1/out.%2 2/out.%2 && cat 1/out.%2")
            .arg(arguments, QString::fromLatin1(format)));
    ASSERT_EQ(result.status, 0) << result.err.constData() << result.out.constData();
    if (std::string_view(command.name) == "convert" && std::string_view(format) == "pbm") {
        EXPECT_EQ(result.out, QByteArray("P4\n10 3\n\x20\x80\x02\xc0\x39\x00", 14));
    }
}

std::vector<std::pair<Command, const char*>> imageRuns() {
    std::vector<std::pair<Command, const char*>> all;
    for (const Command& command : Commands) {
        for (const char* format : {"png", "bmp", "pbm", "xbm"})
            all.emplace_back(command, format);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Formats, SameBytes, ::testing::ValuesIn(imageRuns()),
                         [](const auto& info) {
                             return std::string(info.param.first.name) + "_" + info.param.second;
                         });

void PrintTo(const Command& command, std::ostream* os) {
    *os << command.name;
}

class ManPage : public ::testing::TestWithParam<Command> {};

// Every option the command's help lists has an entry (a tag after .TP) in the command's own
// section of the man page: one documented only for another command does not count.
TEST_P(ManPage, DocumentsEveryOptionInTheCommandsSection) {
    const Command& command = GetParam();
    const QTemporaryDir folder;
    const Result help =
        runScript(folder.path(),
                  QStringLiteral("\"$TESSARIN\" %1 --help").arg(QString::fromLatin1(command.name)));
    ASSERT_EQ(help.status, cli::ExitConverted) << help.err.constData();

    QFile file(QStringLiteral(TESSARIN_MAN_PAGE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const auto start =
        lines.indexOf(QStringLiteral(".SH ") + QString::fromLatin1(command.manSection));
    ASSERT_GE(start, 0) << "the man page has no section " << command.manSection;
    const QRegularExpression documented(QStringLiteral(R"(\\-\\-([a-z](?:[a-z]|\\-)*))"));
    QSet<QString> entries;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].startsWith(QLatin1String(".SH"));
         ++i) {
        if (lines[i - 1] != QLatin1String(".TP"))
            continue;
        for (const QRegularExpressionMatch& match : documented.globalMatch(lines[i]))
            entries.insert(match.captured(1).replace(QLatin1String("\\-"), QLatin1String("-")));
    }

    const QRegularExpression listed(QStringLiteral("^  (?:-\\w, )?--([a-z-]+)"),
                                    QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& match : listed.globalMatch(QString::fromUtf8(help.out))) {
        ++options;
        EXPECT_TRUE(entries.contains(match.captured(1)))
            << command.manSection << " has no entry for --" << match.captured(1).toStdString();
    }
    EXPECT_GE(options, command.options);
}

INSTANTIATE_TEST_SUITE_P(Commands, ManPage, ::testing::ValuesIn(Commands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
