// What every command of the command line does alike, run for each of them through a shell: -o
// into pipes, named pipes and names that are bytes, a repeated option, --help and --version.
#include "cli/commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// A font with the single glyph A, code 65, which is the character the font command below asks for.
// The six bitmap rows match the height in BBX, and the counts after STARTPROPERTIES and CHARS
// match the lines that follow, so an edit has to keep them in step.
const QByteArray Bdf = "STARTFONT 2.1\n"
                       "FONT -test-tiny-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
                       "SIZE 8 75 75\n"
                       "FONTBOUNDINGBOX 5 8 0 -2\n"
                       "STARTPROPERTIES 4\n"
                       "FONT_ASCENT 6\n"
                       "FONT_DESCENT 2\n"
                       "CHARSET_REGISTRY \"ISO10646\"\n"
                       "CHARSET_ENCODING \"1\"\n"
                       "ENDPROPERTIES\n"
                       "CHARS 1\n"
                       "STARTCHAR A\n"
                       "ENCODING 65\n"
                       "SWIDTH 750 0\n"
                       "DWIDTH 6 0\n"
                       "BBX 5 6 0 0\n"
                       "BITMAP\n20\n50\n88\nF8\n88\n88\n"
                       "ENDCHAR\n"
                       "ENDFONT\n";

// A command with the arguments of a run that succeeds in a folder holding a.h and tiny.bdf.
struct Command {
    const char* name;
    // Pasted into the shell function unquoted, so spaces separate the arguments. The file names
    // are relative to the folder the script runs in.
    const char* arguments;
};

// Each command is run with each case below, so a new one must accept the options those scripts
// pass and write its output to standard output when no -o is given.
const Command Commands[] = {
    {"convert", "a.h"},
    {"font", "--chars A tiny.bdf"},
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

struct Result {
    // Stays -1 when the script could not be started, ran too long or crashed; no case expects that
    // value, so such a run fails its test.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the script in bash, waits for it to end and hands back its status and both outputs, kept
// apart.
Result runScript(const QString& folder, const QString& script) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that the commands have to work without a display, and act the same on a desktop
    // as on a machine that has none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The program's path travels in a variable, which the scripts expand inside quotes, so a space
    // in the path does no harm.
    environment.insert(QStringLiteral("TESSARIN"), QStringLiteral(TESSARIN_PROGRAM));
    process.setProcessEnvironment(environment);
    // With pipefail a pipeline fails if any part of it does; otherwise the run piped into cat
    // would report the status of cat and hide a failure of the program.
    process.start(QStringLiteral("/bin/bash"),
                  {QStringLiteral("-c"), QStringLiteral("set -o pipefail\n") + script});
    // A script may hang, for example on a named pipe that nobody opens at the other end, so it
    // gets 60 seconds. After the kill the second wait lets the process end before the QProcess is
    // destroyed.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Result result;
    // The exit code means something only after a normal exit; a crash counts as -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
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

} // namespace
