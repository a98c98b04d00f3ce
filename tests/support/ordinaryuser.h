#pragma once
// Command-line runs as an ordinary user. The tests run as the superuser here
// and in CI, who may write anything; a run as "nobody" shows what a user sees.
// Run by an ordinary user already, the tests run the tool as that user.

#include "support/clirun.h"

namespace corvane::test {

// Runs program with args as the ordinary user (through runuser when we are the
// superuser) and waits for it.
CliRun runAsOrdinaryUser(const QString& program, const QStringList& args);

// True when runs are switched to "nobody" (we are the superuser).
bool switchesUser();

// Hands a file or folder to the ordinary user, as if that user had made it.
void giveToOrdinaryUser(const QString& path);

// Makes a folder that anybody may write into (as /tmp is).
void makeWorldWritable(const QString& folder);

} // namespace corvane::test
