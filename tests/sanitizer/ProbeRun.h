#pragma once

#include <string>

#include <QProcessEnvironment>
#include <QStringList>

// A run of a probe program to its end, its output and error output together.
struct ProbeRun
{
    // -1 when the program crashed or did not end within ten minutes.
    int exitCode = -1;
    std::string output;

    static ProbeRun Of(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
};
