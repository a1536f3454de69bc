// corvatune-cli: the batch front of Corvatune. Every report it prints comes
// from the same core code as the window shows.
#include "cli/commands.h"
#include "common/appInfo.h"

#include <QCoreApplication>
#include <cstdio>
#include <string_view>

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* usage;
};

const Command kCommands[] = {
    {"info", cmdInfo, "info FILE            the information report of FILE, as the information pane shows it"},
    {"summary", cmdSummary, "summary FILE         the summary labels that selecting FILE fills"},
    {"length", cmdLength, "length FILE...       play length of each FILE in milliseconds"},
    {"mtx", cmdMtx, "mtx FILE... [--out DIR|-]  the MIDI-text listing of each FILE, written into the program folder, DIR, or to standard output (-)"},
};

void printHelp()
{
    QString text = QStringLiteral("Usage: corvatune-cli COMMAND [ARGUMENTS]\n"
                                  "       corvatune-cli --version | --help\n\nCommands:\n");
    for (const Command& c : kCommands)
        text += QStringLiteral("  ") + QString::fromLatin1(c.usage) + '\n';
    text += QStringLiteral("\nSettings are read from Corvatune.ini in the program folder "
                           "(CORVATUNE_HOME overrides it) and never written.\n"
                           "Exit status: 0 success, 1 a file could not be processed, 2 usage error.\n");
    writeStdout(text.toStdString());
}

} // namespace

void writeStdout(std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void writeStderr(const QString& line)
{
    const QByteArray b = (line + '\n').toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printHelp();
        return 2;
    }
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    if (first == QLatin1String("--version")) {
        writeStdout((appinfo::productTitle() + ' ' + appinfo::versionText() + '\n').toStdString());
        return 0;
    }
    for (const Command& c : kCommands)
        if (first == QLatin1String(c.name))
            return c.run(args.mid(1));
    writeStderr(QStringLiteral("corvatune-cli: unknown command '%1' (see --help)").arg(first));
    return 2;
}
