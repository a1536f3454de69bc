// corvatune-cli mtx FILE... [--out DIR|-]: the MIDI-text listing of each
// file, made by the same converter as the window's "MIDI to Text
// conversion". Each listing goes into the program folder (or DIR) under the
// file's name with ".mtx", and its path is printed; with "--out -" the
// listings themselves go to standard output. A file that cannot be read is
// reported on standard error and the others are still listed.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "miditext/midiToText.h"

#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace {

// The full path of a file named on the command line; the listing's first
// line shows it.
QString fullPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    char* cwd = ::getcwd(nullptr, 0);
    const QString dir = cwd ? fsys::fromNativePath(cwd) : QString();
    std::free(cwd);
    return QDir::cleanPath(fsys::joinPath(dir, path));
}

int usage()
{
    writeStderr(QStringLiteral("Usage: corvatune-cli mtx FILE... [--out DIR|-]"));
    return 2;
}

} // namespace

int cmdMtx(const QStringList& args)
{
    QStringList files;
    QString out;   // empty: the program folder
    bool outGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--out")) {
            if (outGiven || i + 1 >= args.size())
                return usage();
            out = args[++i];
            outGiven = true;
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.isEmpty() || (outGiven && out.isEmpty()))
        return usage();
    const bool toStdout = out == QLatin1String("-");
    if (outGiven && !toStdout && !fsys::fileInfo(out).isDir) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such folder").arg(fsys::displayPath(out)));
        return 2;
    }

    int status = 0;
    for (const QString& file : files) {
        const QString path = fullPath(file);
        if (toStdout) {
            const miditext::FileListing l = miditext::midiTextOfFile(path, silentProgress());
            if (l.read) {
                writeStdout(l.listing.text);
            } else {
                writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(fsys::displayPath(file), l.message));
                status = 1;
            }
            continue;
        }
        const miditext::MidiTextResult r = miditext::midiToText(path, silentProgress(), out);
        if (r.written) {
            writeStdout(fsys::toNativePath(r.listingPath) + '\n');
        } else {
            writeStderr(QStringLiteral("corvatune-cli: ") + r.message);
            status = 1;
        }
    }
    return status;
}
