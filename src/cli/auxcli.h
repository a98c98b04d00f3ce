#pragma once
// The options of the biofeedback and supplemental command editors on the
// command line (`corvane edit ... insert-bf|insert-spcl`, `corvane frame
// bf|spcl`): values not given take the editor's initial values from the
// settings file of the program folder (--home, CORVANE_HOME or the per-user
// folder), or the first-run values when there is none.

#include "editor/biofeedbackblock.h"
#include "editor/supplementalblock.h"

#include <QCommandLineParser>

namespace corvane::cli {

// --lfo1 ... --ratio, --include, --set, --home.
void addAuxOptions(QCommandLineParser& parser);
// Whether any of the options above was given (the other operations refuse them).
bool auxOptionsGiven(const QCommandLineParser& parser);

// Fill the block from the options; on a bad option print it and return the
// usage exit status, else ExitOk.
int biofeedbackFromOptions(const QCommandLineParser& parser, BiofeedbackBytes& block);
int supplementalFromOptions(const QCommandLineParser& parser, SupplementalValues& values);

} // namespace corvane::cli
