#include "convert/plugInRunner.h"

#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "smf/smfReader.h"
#include "common/fsPath.h"
#include "common/programFolder.h"
#include "convert/plugInProcess.h"


#include <xxhash.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace convert {

namespace {

QString exchangeFile(const QString& workFolder, const char* name)
{
    return fsys::joinPath(workFolder, QString::fromLatin1(name));
}

// The settings row of a tool, by its name in upper case.
std::optional<ToolIndex> toolIndexOf(const QString& upperName)
{
    if (upperName == QLatin1String("DERO1ZE0"))
        return kToolType0;
    if (upperName == QLatin1String("DORU0ZI1"))
        return kToolType1;
    if (upperName == QLatin1String("DEDURARA"))
        return kToolTrim;
    if (upperName == QLatin1String("ZARUVOZ"))
        return kToolRepair;
    return std::nullopt;
}

// "0.tmp" holds a whole line once the batch has copied "1.tmp" to it.
bool batchDone(const QString& workFolder)
{
    const fsys::ReadResult marker = fsys::readFile(exchangeFile(workFolder, kDoneFile), 4096);
    return marker.ok() && marker.bytes.find('\n') != std::string::npos;
}

QString secondsText(std::chrono::milliseconds ms)
{
    return QString::number(double(ms.count()) / 1000.0);
}

} // namespace

bool toolCopyChosen(const SettingsStore::Tools& tools, ToolIndex index)
{
    switch (index) {
    case kToolType0: return tools.type0Copy;
    case kToolType1: return tools.type1Copy;
    case kToolTrim: return tools.trimCopy;
    case kToolRepair: return tools.repairCopy;
    case kToolTracks: return true;
    }
    return true;
}

QString toolExpansion(const SettingsStore::Tools& tools, ToolIndex index)
{
    // The dialog never lets such characters in, but a settings file edited
    // by hand could: a "/" would put the copy into another folder.
    switch (index) {
    case kToolType0: return fileNameCheck(tools.type0Expand);
    case kToolType1: return fileNameCheck(tools.type1Expand);
    case kToolTrim: return fileNameCheck(tools.trimExpand);
    case kToolRepair: return fileNameCheck(tools.repairExpand);
    case kToolTracks: return fileNameCheck(tools.trackExpand);
    }
    return {};
}

std::string plugInBatchText(const QString& tool)
{
    return tool.toLower().toStdString() + " temp1.mid temp2.mid >output.tmp\r\ncopy 1.tmp 0.tmp\r\n";
}

QString plugInDestination(const QString& tool, const QString& source, const QString& expansion,
                          const SettingsStore::Tools& tools)
{
    const std::optional<ToolIndex> index = toolIndexOf(tool.toUpper());
    if (index && !toolCopyChosen(tools, *index))
        return source;
    return plugInCopyName(source, expansion);
}

QString plugInCopyName(const QString& source, const QString& expansion)
{
    // The tools write Standard MIDI Files: the copy of a RIFF MIDI file is a
    // ".mid" file.
    QString extension = nameExtension(fsys::fileNameOf(source));
    const qsizetype cut = source.size() - extension.size();
    if (extension.compare(QLatin1String(".rmi"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral(".mid");
    return source.left(cut) + QLatin1Char('-') + expansion + extension;
}

std::string plugInReportClean(std::string report)
{
    static constexpr std::string_view kPrefix = "temp1.mid: ";
    // Removing one occurrence can join its neighbours into a new one, which
    // then starts at most one prefix length before the cut.
    for (size_t at = report.find(kPrefix); at != std::string::npos;
         at = report.find(kPrefix, at >= kPrefix.size() ? at - kPrefix.size() : 0))
        report.erase(at, kPrefix.size());
    const size_t cut = report.find("temp1.mid contains errors.");
    if (cut != std::string::npos)
        report.erase(cut);
    return report;
}

std::string plugInReportRead(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return {};
    fsys::ReadResult report = fsys::readFile(exchangeFile(workFolder, kReportFile));
    return report.ok() ? plugInReportClean(std::move(report.bytes)) : std::string();
}

QString plugInOutputPath(const PlugInRun& run)
{
    return exchangeFile(run.workFolder, kOutputFile);
}

void plugInCleanUp(const PlugInRun& run)
{
    fsys::removeRunFolder(run.workFolder);
}

SourceSnapshot snapshotOf(const QString& path)
{
    SourceSnapshot snapshot;
    const fsys::ReadResult file = fsys::readFile(path);
    fsys::FileStat stat;
    if (!file.ok() || !fsys::fileStat(path, stat))
        return snapshot;
    snapshot.read = true;
    snapshot.size = file.bytes.size();
    snapshot.modifiedSeconds = stat.modifiedSeconds;
    snapshot.hash = XXH3_64bits(file.bytes.data(), file.bytes.size());
    return snapshot;
}

bool sourceUnchanged(const SourceSnapshot& before, const QString& path)
{
    const SourceSnapshot now = snapshotOf(path);
    return before.read && now.read && now.size == before.size && now.modifiedSeconds == before.modifiedSeconds
        && now.hash == before.hash;
}

QString plugInDocumentName(int index)
{
    static const char* const kDocuments[] = {"DORU0ZI1.DOC", "DERO1ZE0.DOC", "ZARUVOZ.DOC", "DEDURARA.DOC"};
    return index >= 1 && index <= 4 ? QString::fromLatin1(kDocuments[index - 1]) : QString();
}

QString plugInDocumentCaption(int index)
{
    return QStringLiteral("About Kesto Varns' MIDI Tools: ") + plugInDocumentName(index);
}

PlugInRun plugInRun(const QString& tool, const QString& source, const QString& expansion,
                    const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options)
{
    PlugInRun run;
    run.destination = plugInDestination(tool, source, expansion, tools);
    const QString folder = programFolder();

    QStringList folders = options.toolFolders;
    if (folders.isEmpty())
        folders = resourceFolders();   // the program folder first
    const QString toolPath = findTool(tool.toLower(), folders, options.useSearchPath);
    if (toolPath.isEmpty()) {
        run.message = QStringLiteral("The conversion tool \"%1\" was not found in the program folder, "
                                     "beside the program or on the search path.")
                          .arg(tool.toLower());
        return run;
    }

    fsys::FileStat before;
    const bool statted = fsys::fileStat(source, before);
    const fsys::ReadResult input = fsys::readFile(source);
    if (!input.ok() || !statted) {
        run.message = QStringLiteral("Cannot read %1: %2.")
                          .arg(fsys::displayPath(source), input.ok() ? QStringLiteral("no such file") : input.message);
        return run;
    }
    // The stat comes first: a change while the bytes are read shows later
    // as another time or another hash.
    run.source = {true, input.bytes.size(), before.modifiedSeconds, XXH3_64bits(input.bytes.data(), input.bytes.size())};

    // A RIFF MIDI file goes to the tool as the Standard MIDI File inside
    // it (the snapshot above is of the file as it is on disk).
    std::string toolInput = input.bytes;
    smf::unwrapRiffMidi(toolInput);

    // Working folders of runs whose process died go first.
    fsys::removeStaleTemporaries(folder);
    const QString made = fsys::makeRunFolder(folder, run.workFolder);
    if (!made.isEmpty()) {
        run.message = made + QLatin1Char('.');
        return run;
    }
    const QString work = run.workFolder;
    const std::pair<const char*, std::string> files[] = {
        {kInputFile, toolInput},
        {kReadyFile, "Ready\r\n"},
        {kBatchFile, plugInBatchText(tool)},
    };
    for (const auto& [name, bytes] : files) {
        const QString failure = fsys::writeFileAtomic(exchangeFile(work, name), bytes);
        if (!failure.isEmpty()) {
            run.message = failure + QLatin1Char('.');
            return run;
        }
    }

    // The markers go whatever the outcome; "temp2.mid" stays for the caller.
    struct MarkerCleanUp {
        QString work;
        ~MarkerCleanUp()
        {
            fsys::removeFile(exchangeFile(work, kDoneFile));
            fsys::removeFile(exchangeFile(work, kReadyFile));
        }
    } markers{work};
    BatchProcess batch;   // declared after the markers: stopped before they go
    const QString failure = batch.start(toolPath, work);
    if (!failure.isEmpty()) {
        run.message = failure + QLatin1Char('.');
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    for (;;) {
        if (!batch.running()) {
            // The batch writes the marker as its last step: once it has
            // ended, the tool has too, and the marker tells whether it got
            // that far.
            if (batchDone(work))
                break;
            run.message = QStringLiteral("The conversion tool \"%1\" ended without finishing its run.")
                              .arg(tool.toLower());
            return run;
        }
        if (progress.cancelled()) {
            batch.stop();
            run.message = QStringLiteral("The conversion was cancelled.");
            return run;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            batch.stop();
            run.message = QStringLiteral("The conversion tool \"%1\" did not finish within %2 seconds and was stopped.")
                              .arg(tool.toLower(), secondsText(options.timeout));
            return run;
        }
        progress.yield();
        std::this_thread::sleep_for(options.pollInterval);
    }
    batch.finish();
    run.finished = true;
    return run;
}

} // namespace convert
