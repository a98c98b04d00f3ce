#include "support/ordinaryuser.h"

#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {

namespace {

const char* const kOrdinaryUser = "nobody";

} // namespace

bool switchesUser() { return ::geteuid() == 0; }

ToolRun runAsOrdinaryUser(const QString& program, const QStringList& args)
{
    QProcess process;
    if (switchesUser())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QString::fromLatin1(kOrdinaryUser), QStringLiteral("--"), program}
                          + args);
    else
        process.start(program, args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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
