#pragma once
// A command of the `corvane` tool. Each command file registers itself with a
// static CliCommandRegistration; main() dispatches on the first argument.
//
// Exit status: 0 done, 1 refused or failed (the editor's title and text on
// stderr), 2 usage error.

#include "seams/prompt.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvane::cli {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

struct CliCommand {
    QString name;
    QString summary;
    // args: the arguments after the command name, args[0] being "corvane <name>".
    std::function<int(const QStringList& args)> run;
    // The command lays out text in fonts (PDF output): it runs with a GUI
    // application object, on the offscreen platform unless another is chosen.
    bool needsGui = false;
};

std::vector<CliCommand>& commandRegistry();

struct CliCommandRegistration {
    CliCommandRegistration(const QString& name, const QString& summary,
                           std::function<int(const QStringList&)> run, bool needsGui = false)
    {
        commandRegistry().push_back({name, summary, std::move(run), needsGui});
    }
};

// Parses args with --help support; on error prints usage and returns false
// with exitCode set (2 for usage errors, 0 after --help). The usage line names
// the command as typed ("corvane new"), not the path of the program. With
// negativeNumbers, an argument such as "-3" is a number, not an option: read
// the arguments back with positionalArguments() below.
bool parseOrExit(QCommandLineParser& parser, const QStringList& args, int& exitCode, bool negativeNumbers = false);
QStringList positionalArguments(const QCommandLineParser& parser);

// Message boxes become stderr lines: "TITLE: TEXT". Questions get the answers
// queued with queue(), else the first button; text questions get nullopt.
class StderrPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptMessage& message) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
    void setDefaultAnswer(PromptAnswer answer) { m_default = answer; m_hasDefault = true; }
    int messageCount = 0;

private:
    PromptAnswer m_default = PromptAnswer::Ok;
    bool m_hasDefault = false;
};

// Both print control characters (as those of binary junk named in an album)
// escaped as \xNN, so that nothing reaches the terminal raw.
void printError(const QString& title, const QString& text);
void printOut(const QString& line); // stdout, one line
QString escapedForTerminal(const QString& text, const QString& keep);

} // namespace corvane::cli
