#include "support/ordinaryuser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {

namespace {

const char* const kOrdinaryUser = "nobody";

// The ordinary user may not be able to reach the build folder (a home folder
// of mode 0700): the program is run from a copy in a folder anybody may read.
QString reachableCopy(const QString& program)
{
    static QTemporaryDir folder;
    static std::map<QString, QString> copies;
    const auto known = copies.find(program);
    if (known != copies.end())
        return known->second;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    QFile::copy(program, copy);
    copies[program] = copy;
    return copy;
}

} // namespace

bool switchesUser() { return ::geteuid() == 0; }

CliRun runAsOrdinaryUser(const QString& program, const QStringList& args)
{
    if (!switchesUser())
        return runProgram(program, args);
    return runProgram(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QString::fromLatin1(kOrdinaryUser), QStringLiteral("--"),
                                  reachableCopy(program)}
                          + args);
}

void giveToOrdinaryUser(const QString& path)
{
    if (!switchesUser())
        return;
    if (const passwd* user = ::getpwnam(kOrdinaryUser))
        (void)::lchown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid);
}

void makeWorldWritable(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 01777);
}

} // namespace corvane::test
