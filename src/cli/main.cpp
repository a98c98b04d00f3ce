// corvane <command> [options]: file checks and conversions, frame printing,
// uploads from scripts, and the simulated unit.

#include "clicommand.h"
#include "corvaneversion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace corvane::cli {

// Dispatches the corvane command line. Commands register in the vector returned here, a
// function-local static that exists from its first use whatever order registrations come in. main
// sorts the commands by name, answers --help and --version itself, and passes the remaining
// arguments, headed by "corvane <name>", to the matching command's run. The shared helpers parse
// options with a help option and optional protection for negative numbers, answer prompts without
// input, and escape control characters before writing to stderr or stdout. makeApplication picks a
// GUI or core application according to the command being run.
std::vector<CliCommand>& commandRegistry()
{
    static std::vector<CliCommand> commands;
    return commands;
}

namespace {

// A negative number travels through the parser behind this sign, which no
// option starts with, and gets its "-" back afterwards.
const QChar kNegativeMark(0x2212);

bool isNegativeNumber(const QString& arg)
{
    if (arg.size() < 2 || arg[0] != u'-')
        return false;
    bool numeric = false;
    arg.mid(1).toDouble(&numeric);
    return numeric && arg[1].isDigit();
}

// Qt's help names the program by the path it was started with.
QString commandHelpText(const QCommandLineParser& parser, const QString& command)
{
    // Replaces only the first occurrence of the program path, using the command text such as
    // "corvane srec".
    QString text = parser.helpText();
    const QString program = QCoreApplication::arguments().value(0);
    if (!program.isEmpty() && text.contains(program))
        text.replace(text.indexOf(program), program.size(), command);
    return text;
}

} // namespace

bool parseOrExit(QCommandLineParser& parser, const QStringList& args, int& exitCode, bool negativeNumbers)
{
    parser.addHelpOption();
    QStringList marked = args;
    if (negativeNumbers) {
        // Index 0 is the command's own name, which the parser takes as the program name, so
        // marking starts at 1.
        for (qsizetype i = 1; i < marked.size(); ++i) {
            if (isNegativeNumber(marked[i]))
                marked[i] = kNegativeMark + marked[i].mid(1);
        }
    }
    const QString command = args.value(0);
    // Parsing the marked list keeps a value such as -5 from being read as an option;
    // positionalArguments restores the sign afterwards.
    if (!parser.parse(marked)) {
        QTextStream(stderr) << parser.errorText() << "\n\n" << commandHelpText(parser, command);
        exitCode = ExitUsage;
        return false;
    }
    // --help prints to stdout and still returns false, with ExitOk, so the command stops without
    // an error.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << commandHelpText(parser, command);
        exitCode = ExitOk;
        return false;
    }
    return true;
}

// Commands that allow negative numbers must read positionals through this function rather than the
// parser's own, or the marked sign stays in the text.
QStringList positionalArguments(const QCommandLineParser& parser)
{
    QStringList arguments = parser.positionalArguments();
    for (QString& arg : arguments) {
        if (arg.startsWith(kNegativeMark))
            arg = u'-' + arg.mid(1);
    }
    return arguments;
}

PromptAnswer StderrPrompt::ask(const PromptMessage& message)
{
    // Counts every message shown, including Ok-only ones.
    ++messageCount;
    printError(message.title, message.text);
    // With a default set, every question gets that answer and an Ok-only message gets Ok. Without
    // one, Yes/No questions get Yes, RetryCancel gets Cancel and AbortRetryIgnore gets Abort.
    if (m_hasDefault && message.buttons != PromptButtons::Ok)
        return m_default;
    switch (message.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    case PromptButtons::RetryCancel: return PromptAnswer::Cancel;
    case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
    case PromptButtons::Ok:
    case PromptButtons::OkCancel: break;
    }
    return PromptAnswer::Ok;
}

std::optional<QString> StderrPrompt::askText(const QString&, const QString&, const QString&)
{
    // Text questions always get nullopt, so no text is ever supplied.
    return std::nullopt;
}

QString escapedForTerminal(const QString& text, const QString& keep)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Each control character or replacement character not in keep becomes \x with its code in
        // hex, padded to at least two digits. For example, ESC becomes \x1b and the replacement
        // character becomes \xfffd.
        const bool control = c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
        if (!control || keep.contains(c))
            shown += c;
        else
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

void printError(const QString& title, const QString& text)
{
    QString flat = text;
    // CRLF is replaced before a lone CR; the other order would turn CRLF into two newlines.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    flat = escapedForTerminal(flat, QStringLiteral("\n"));
    QTextStream err(stderr);
    if (title.isEmpty())
        err << flat << "\n";
    else
        err << title << ": " << flat << "\n";
}

void printOut(const QString& line)
{
    QTextStream(stdout) << escapedForTerminal(line, QStringLiteral("\t\n")) << "\n";
}

// Commands that draw text need fonts, and so a GUI application object; with no
// platform chosen they run offscreen, so that no display is needed.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    // Only a command registered with needsGui gets a QGuiApplication, and a QT_QPA_PLATFORM that
    // is already set is left alone.
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto& c : commandRegistry()) {
        if (c.name == name && c.needsGui) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace corvane::cli

int main(int argc, char** argv)
{
    using namespace corvane::cli;
    // Built first because QCoreApplication::arguments and the application name need the
    // application object.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(corvane::kProgramVersion));
    const QStringList args = QCoreApplication::arguments();
    auto& commands = commandRegistry();
    // Sorted so that usage lists the commands in name order.
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    auto usage = [&](FILE* out) {
        QTextStream s(out);
        s << "Usage: corvane <command> [options]\n       corvane --version\n\nCommands:\n";
        for (const auto& c : commands)
            s << "  " << c.name.leftJustified(14) << c.summary << "\n";
        s << "\n'corvane <command> --help' describes a command.\n";
    };
    // No command at all is a usage error printed on stderr, while an explicit --help is a success
    // printed on stdout.
    if (args.size() < 2 || args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h")) {
        usage(args.size() < 2 ? stderr : stdout);
        return args.size() < 2 ? ExitUsage : ExitOk;
    }
    if (args[1] == QLatin1String("--version") || args[1] == QLatin1String("-v")) {
        QTextStream(stdout) << "corvane " << QCoreApplication::applicationVersion() << "\n";
        return ExitOk;
    }
    for (const auto& c : commands) {
        if (c.name == args[1]) {
            // The command sees "corvane <name>" as argument 0, which its parser takes as the
            // program name and commandHelpText puts into the help.
            QStringList rest = args.mid(2);
            rest.prepend(QStringLiteral("corvane ") + c.name);
            return c.run(rest);
        }
    }
    QTextStream(stderr) << "corvane: unknown command '" << args[1] << "'\n";
    usage(stderr);
    return ExitUsage;
}
