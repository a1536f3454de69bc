// corvatune-cli: the batch front of Corvatune. Every report it prints comes
// from the same core code as the window shows.
#include "cli/commands.h"
#include "common/appInfo.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The first failure to write to standard output (disk full, a closed
// file), as errno gave it; 0 while every write went through.
int g_stdoutError = 0;

// Everything is on its way out: what is still buffered is written now, so
// that a failure shows before the exit status is chosen.
bool stdoutFlushed()
{
    // Flushing here pushes out what stdio still buffers, so a full disk or a closed pipe shows up
    // before main picks the exit status. ferror also catches a failure that an earlier flush left
    // behind. When errno gives no reason, EIO is recorded so the final message still names an
    // error. Once an error is known, nothing more is tried.
    if (g_stdoutError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        g_stdoutError = errno != 0 ? errno : EIO;
    return g_stdoutError == 0;
}

// One row of the command table: the name matched exactly against the first argument, the function
// that gets the remaining arguments and returns the exit status, and the usage text that help
// prints.
struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* usage;
};

// Help lists the commands in this order. Dispatch goes by name, so the order does not change which
// command runs. Continuation lines of a usage text carry their own indent so that, after the two
// spaces printHelp puts in front, they line up under the descriptions.
const Command kCommands[] = {
    {"info", cmdInfo, "info [--codepage NAME] FILE\n"
                      "                       the information report of FILE, as the information pane shows it;\n"
                      "                       with --codepage its texts decoded to UTF-8 (NAME: auto, utf-8, 1250..1257,\n"
                      "                       shift_jis, gbk, euc-kr)"},
    {"summary", cmdSummary, "summary FILE         the summary labels that selecting FILE fills"},
    {"index", cmdIndex, "index DIR            index files of DIR into the main index (prints its path)"},
    {"length", cmdLength, "length FILE... | -   play length of each FILE in milliseconds (-: names from stdin)"},
    {"lyrics", cmdLyrics, "lyrics [--codepage NAME] FILE\n"
                          "                       the timed lyrics of FILE (m:ss.mmm TAB line), in UTF-8 with the code page\n"
                          "                       of CVT Options.ini or NAME"},
    {"split", cmdSplit, "split [--replace] FILE...\n"
                        "                       one file per track of each FILE beside it; prints each path written"},
    {"convert", cmdConvert, "convert [--replace] repair|trim|type FILE...\n"
                            "                       the conversion tool's result beside each FILE (or in its place, as\n"
                            "                       the tool settings say); prints the information pane's text"},
    {"mtx", cmdMtx, "mtx FILE... [--out DIR|-]\n"
                    "                       the MIDI-text listing of each FILE, written into the program folder,\n"
                    "                       DIR, or to standard output (-)"},
    {"catalog", cmdCatalog, "catalog DIR...       add the files of each DIR (and its sub-folders) to the catalogue\n"
                            "                       CVT Catalogue.db, or bring it up to date; prints what changed"},
    {"find", cmdFind, "find WORDS...        catalogued files whose texts hold every word (the last one as a\n"
                      "                       prefix): PATH TAB TITLE TAB m:ss per match, best first"},
    {"dupes", cmdDupes, "dupes [--exact|--music]\n"
                        "                       groups of duplicate files in the catalogue, separated by blank lines:\n"
                        "                       byte-identical, same music, same song in another key"},
    {"render", cmdRender, "render FILE... [--format wav|flac|ogg] [--out DIR] [--soundfont FILE] [--replace]\n"
                          "                       each FILE saved as audio (WAV unless told) beside it or in DIR, through\n"
                          "                       the player's synthesizer; an existing audio file is kept without --replace"},
};

// Builds the whole text first and writes it in one call. The size limit is shown in whole
// megabytes, rounded down by the integer division.
void printHelp()
{
    QString text = QStringLiteral("Usage: corvatune-cli COMMAND [ARGUMENTS]\n"
                                  "       corvatune-cli --version | --help\n\nCommands:\n");
    for (const Command& c : kCommands)
        text += QStringLiteral("  ") + QString::fromLatin1(c.usage) + '\n';
    text += QStringLiteral(
        "\nSettings are read from Corvatune.ini in the program folder "
        "(CORVATUNE_HOME overrides it) and never written.\n"
        "File names are taken as the file system's bytes, whatever their encoding.\n"
        "Only regular files are read; files above %1 MB are refused.\n"
        "An existing file (or a write-protected one to be replaced) is never replaced without --replace.\n"
        "\nExit status:\n"
        "  0  success: every file was read and is sound\n"
        "  1  a file could not be opened or read (length: or could not be measured)\n"
        "  2  usage error\n"
        "  3  info, summary, mtx: the file was read but is damaged (the report is still printed)\n")
                .arg(fsys::kMaxReadBytes / (1024 * 1024));
    writeStdout(text.toStdString());
}

} // namespace

// After the first failure every later write is dropped, so g_stdoutError keeps the first errno for
// the one message at the end. A short fwrite is the only sign of failure here: a write that fits
// stdio's buffer succeeds now and can still fail at the flush.
void writeStdout(std::string_view bytes)
{
    if (g_stdoutError != 0)
        return;   // reported once, at the end
    // Cleared first so that a short write which sets no errno is recorded as EIO, not as a stale
    // value from an earlier call.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        g_stdoutError = errno != 0 ? errno : EIO;
}

// The flush result is not checked here. A failed flush sets the stream's error flag, which
// stdoutFlushed reads at the end.
void writeStdoutNow(std::string_view bytes)
{
    writeStdout(bytes);
    std::fflush(stdout);
}

void writeStderr(const QString& line)
{
    // Messages go out in the locale's encoding. Failures writing to standard error are not
    // tracked.
    const QByteArray b = (line + '\n').toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The arguments are file names as the file system spells them: bytes,
    // not necessarily UTF-8. QCoreApplication::arguments() would decode
    // them lossily, so they are taken from argv and escaped (fsPath.h).
    QStringList args;
    // Starts at 1 because argv[0] is the program's own name, never a command or operand.
    for (int i = 1; i < argc; ++i)
        args << fsys::fromNativePath(argv[i]);
    // No arguments at all prints the help but counts as a usage error, so the status is 2 rather
    // than 0.
    if (args.isEmpty()) {
        printHelp();
        return kExitUsage;
    }
    const QString first = args.first();
    // --help, -h and --version are recognised only as the first argument; anywhere else they are
    // left to the command.
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return kExitOk;
    }
    if (first == QLatin1String("--version")) {
        writeStdout((appinfo::productTitle() + ' ' + appinfo::versionText() + '\n').toStdString());
        return kExitOk;
    }
    // Linear lookup over the table. The name must match exactly, case included, and the command
    // gets every argument after it.
    for (const Command& c : kCommands) {
        if (first != QLatin1String(c.name))
            continue;
        const int status = c.run(args.mid(1));
        // Output is checked after the command has run, and a lost write turns any status into 1.
        // Example: info returns 3 for a damaged file, but standard output is on a full disk, so
        // main prints the strerror text and exits with 1.
        if (!stdoutFlushed()) {
            writeStderr(QStringLiteral("corvatune-cli: the output could not be written: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(g_stdoutError))));
            return kExitFailed;
        }
        return status;
    }
    // The unknown name is shown as given, and the help is only pointed to, not printed.
    writeStderr(QStringLiteral("corvatune-cli: unknown command '%1' (see --help)").arg(first));
    return kExitUsage;
}
