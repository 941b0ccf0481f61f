/*
 * Runs a program to its end, blocking the caller, and gathers its merged output and exit code in
 * one value.
 */
#include "ProbeRun.h"

#include <QProcess>

ProbeRun ProbeRun::Of(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(program, arguments);
    ProbeRun run;
    // Also false when the program could not start; exitCode then stays -1.
    if (!probe.waitForFinished(600000))
    {
        probe.kill();
        probe.waitForFinished();
        run.output = "the probe did not end";
        return run;
    }
    run.output = probe.readAll().toStdString();
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return run;
}
