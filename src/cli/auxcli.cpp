/*
 * Turns the command-line options of the supplemental command and biofeedback editors into a
 * supplemental value set or a biofeedback block. Both builders start from the editor's settings
 * file in the program folder, or from default Settings when that file cannot be opened. They then
 * reject options that belong to the other kind and apply the given options on top. The first
 * problem is printed through usage() and ends with ExitUsage. Callers register the options with
 * addAuxOptions and use auxOptionsGiven to refuse them in operations that take no values.
 */
#include "auxcli.h"

#include "app/programfolderpath.h"
#include "clicommand.h"

#include "app/settingsfile.h"
#include "editor/auxoptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace corvane::cli {

namespace {

// The settings as the editor reads them; the file is only read, never made.
Settings editorSettings(const QCommandLineParser& parser)
{
    // The file is looked up in the folder that --home names, or in the default program folder when
    // --home is absent.
    QFile file(QDir(programFolderPath(parser.value(QStringLiteral("home")))).filePath(QStringLiteral("Corvane.In2")));
    if (!file.open(QIODevice::ReadOnly))
        return Settings{};
    // No window is placed, so the screen size does not matter.
    return settingsFromItems(parseSettingsItems(file.readAll()), QSize(1 << 20, 1 << 20));
}

// Prints the text with an empty title and returns 2.
int usage(const QString& text)
{
    printError({}, text);
    return ExitUsage;
}

} // namespace

void addAuxOptions(QCommandLineParser& parser)
{
    for (const QString& name : supplementalOptionNames())
        parser.addOption({name, QStringLiteral("Supplemental command: the %1 value as its label shows it.").arg(name),
                          QStringLiteral("VALUE")});
    parser.addOption({QStringLiteral("include"),
                      QStringLiteral("Supplemental command: the included functions, comma-separated "
                                     "(default: those given)."),
                      QStringLiteral("NAMES")});
    parser.addOption({QStringLiteral("set"),
                      QStringLiteral("Biofeedback segment: one setting, repeatable. Names: ")
                          + biofeedbackSettingNames().join(QStringLiteral(", ")) + u'.',
                      QStringLiteral("NAME=VALUE")});
    parser.addOption({QStringLiteral("home"), QStringLiteral("Program folder whose settings give the initial values."),
                      QStringLiteral("DIR")});
}

bool auxOptionsGiven(const QCommandLineParser& parser)
{
    // --home is left out of this list, so giving only --home does not count as a value option.
    QStringList names = supplementalOptionNames();
    names << QStringLiteral("include") << QStringLiteral("set");
    for (const QString& name : names)
        if (parser.isSet(name))
            return true;
    return false;
}

int biofeedbackFromOptions(const QCommandLineParser& parser, BiofeedbackBytes& block)
{
    QStringList supplementalOnly = supplementalOptionNames();
    supplementalOnly << QStringLiteral("include");
    // Supplemental options are rejected before the settings file is read, so such a mistake never
    // depends on the file.
    for (const QString& name : supplementalOnly)
        if (parser.isSet(name))
            return usage(QStringLiteral("--%1 belongs to a supplemental command, not a biofeedback segment").arg(name));
    const BiofeedbackBytes initial = editorSettings(parser).defaultBFBlock;
    // The editor shows the default block with every field inside its range.
    BiofeedbackSettings settings = clampedSettings(decodeBiofeedbackBlock(initial));
    // Assignments are applied in the order they were given, and the first error stops the loop.
    for (const QString& assignment : parser.values(QStringLiteral("set"))) {
        const QString error = applyBiofeedbackSetting(settings, assignment);
        if (!error.isEmpty())
            return usage(QStringLiteral("--set: ") + error);
    }
    // The block is written only on success; on any usage error the caller's block stays as it was.
    block = buildBiofeedbackBlock(settings);
    return ExitOk;
}

int supplementalFromOptions(const QCommandLineParser& parser, SupplementalValues& values)
{
    if (parser.isSet(QStringLiteral("set")))
        return usage(QStringLiteral("--set belongs to a biofeedback segment, not a supplemental command"));
    const Settings settings = editorSettings(parser);
    // The starting values come from the checked flags and captions stored in the settings.
    values = supplementalValuesOfCaptions(settings.spclValueChecked, settings.spclValueCaption);
    std::map<QString, QString> given;
    for (const QString& name : supplementalOptionNames())
        if (parser.isSet(name))
            given[name] = parser.value(name);
    const QString include = parser.value(QStringLiteral("include"));
    const bool includeGiven = parser.isSet(QStringLiteral("include"));
    // The include list is passed only when --include was given, so an empty "--include=" is told
    // apart from no --include at all.
    const QString error = applySupplementalOptions(values, given, includeGiven ? &include : nullptr);
    return error.isEmpty() ? ExitOk : usage(error);
}

} // namespace corvane::cli
