#include "convert/convertFile.h"

#include "common/codePage.h"
#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "convert/trackSplit.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <optional>

namespace convert {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string pathText(const QString& path)
{
    return toCp1252(fsys::displayPath(path));
}

bool contains(const std::string& text, std::string_view phrase)
{
    return text.find(phrase) != std::string::npos;
}

// A run that wrote nothing: the tool's report, when it gave one, then why.
void failed(ConvertResult& r, const std::string& report, const QString& reason)
{
    r.pane += report;
    if (!r.pane.empty() && r.pane.back() != '\n')
        r.pane += kCrLf;
    if (!report.empty())
        r.pane += kCrLf;
    r.pane += toCp1252(reason + QStringLiteral(" No file was written."));
    r.failure = reason;
}

// Where the tool's output goes. A source that the settings say to replace
// is replaced only when it is still what the tool was given: a file changed
// meanwhile (saved by an editor, say) is kept, and the result goes under
// the copy's name. Any other file in the way is replaced only when `ask`
// says so; a write-protected source is asked about too.
struct Placement {
    WriteTarget target;
    QString changedNote;   // the source changed during the run: what was done instead
};

Placement placeConverted(const PlugInRun& run, const QString& source, ToolIndex index,
                         const SettingsStore::Tools& tools, const AskReplace& ask)
{
    Placement place;
    const bool replacing = run.destination == source;
    if (replacing && !sourceUnchanged(run.source, source)) {
        const QString copy = plugInCopyName(source, toolExpansion(tools, index));
        place.target.path = fsys::fileInfo(copy).exists ? freeName(copy) : copy;
        place.changedNote = QStringLiteral("%1 was changed while it was converted. It was kept as it is now; "
                                           "the conversion of the earlier content was written to %2.")
                                .arg(fsys::displayPath(source), fsys::displayPath(place.target.path));
        return place;
    }
    place.target = chooseWriteTarget(run.destination, ask, replacing);
    return place;
}

QString notReplaced(const QString& path)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    return (info.exists && !info.writable ? QStringLiteral("%1 is write-protected and was not replaced.")
                                          : QStringLiteral("%1 already exists and was not replaced."))
        .arg(fsys::displayPath(path));
}

// Stores the tool's output: a complete new file renamed into place, so a
// replaced file is never half written, and a file that is not to be
// replaced is never touched. Returns why it could not, or an empty text.
QString storeConverted(const PlugInRun& run, const QString& source, ToolIndex index,
                       const SettingsStore::Tools& tools, const PlugInOptions& options, ConvertResult& r,
                       QString& stored)
{
    const fsys::ReadResult output = fsys::readFile(plugInOutputPath(run));
    if (output.error == fsys::ReadError::NotFound)
        return QStringLiteral("The conversion tool wrote no converted file.");
    if (!output.ok())
        return QStringLiteral("Cannot read the converted file: %1.").arg(output.message);
    const Placement place = placeConverted(run, source, index, tools, options.askReplace);
    if (place.target.cancelled())
        return notReplaced(run.destination);
    const QString failure = fsys::writeFileAtomic(place.target.path, output.bytes,
                                                  place.target.replace ? fsys::CopyMode::Replace
                                                                       : fsys::CopyMode::NoReplace);
    if (!failure.isEmpty())
        return failure + QLatin1Char('.');
    stored = place.target.path;
    if (!place.changedNote.isEmpty())
        r.failure = place.changedNote;   // written, but not where it was meant to go
    return {};
}

// A run of a tool whose working folder goes when the conversion ends.
struct ToolRun {
    PlugInRun run;
    ~ToolRun() { plugInCleanUp(run); }
};

// Runs `tool` with the expansion of its settings row. True when the tool
// ran to its end; otherwise the failure is in `r`.
bool runTool(ToolRun& t, const char* tool, ToolIndex index, const QString& source,
             const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options, ConvertResult& r)
{
    const QString expansion = toolCopyChosen(tools, index) ? toolExpansion(tools, index) : QString();
    t.run = plugInRun(QString::fromLatin1(tool), source, expansion, tools, progress, options);
    if (!t.run.finished) {
        failed(r, plugInReportRead(t.run.workFolder), t.run.message);
        return false;
    }
    return true;
}

// The pane's end after a file was written; the changed-source note, when
// there is one, comes before it.
void newFile(ConvertResult& r, const QString& written)
{
    if (!r.failure.isEmpty())
        r.pane += std::string(kCrLf) + kCrLf + toCp1252(r.failure);
    r.pane += std::string(kCrLf) + kCrLf + "New File:" + kCrLf + pathText(written);
    r.newFiles << written;
    r.refreshFileList = true;
}

// Runs a tool whose output always replaces or accompanies the source (trim,
// type conversion); `done` is the pane's text on success.
void convertWith(const char* tool, ToolIndex index, const QString& done, const QString& source,
                 const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options,
                 ConvertResult& r)
{
    ToolRun t;
    if (!runTool(t, tool, index, source, tools, progress, options, r))
        return;
    QString stored;
    const QString failure = storeConverted(t.run, source, index, tools, options, r, stored);
    const std::string report = plugInReportRead(t.run.workFolder);
    if (!failure.isEmpty()) {
        failed(r, report, failure);
        return;
    }
    r.pane = pathText(source) + kCrLf + toCp1252(done);
    newFile(r, stored);
}

void trim(const QString& source, const QString& base, const SettingsStore::Tools& tools, Progress& progress,
          const PlugInOptions& options, ConvertResult& r)
{
    progress.setCaption(QStringLiteral("Trimming silences from start and end of ") + base + QStringLiteral("..."));
    convertWith("dedurara", kToolTrim, QStringLiteral("Trimmed"), source, tools, progress, options, r);
}

void repair(const QString& source, const QString& base, const SettingsStore::Tools& tools, Progress& progress,
            const PlugInOptions& options, ConvertResult& r)
{
    progress.setCaption(QStringLiteral("Checking for errors in ") + base + QStringLiteral("..."));
    ToolRun t;
    if (!runTool(t, "zaruvoz", kToolRepair, source, tools, progress, options, r))
        return;
    const std::string report = plugInReportRead(t.run.workFolder);
    r.pane = report;
    bool unchanged = false;
    if (contains(report, "temp1.mid is ok")) {
        unchanged = true;
        r.pane = "This MIDI file seems to be ok.";
    }
    if (contains(report, "No midi data found")) {
        unchanged = true;
        r.pane = std::string("This is file does not contain MIDI data!") + kCrLf
            + "Corvatune does not have magical powers! (Yet?...)";
        r.failure = QStringLiteral("The file does not contain MIDI data.");
    }
    if (unchanged)
        return;
    QString stored;
    const QString failure = storeConverted(t.run, source, kToolRepair, tools, options, r, stored);
    if (!failure.isEmpty()) {
        r.pane.clear();
        failed(r, report, failure);
        return;
    }
    newFile(r, stored);
}

void changeType(const QString& source, const QString& base, const SettingsStore::Tools& tools,
                Progress& progress, const PlugInOptions& options, ConvertResult& r)
{
    progress.setCaption(QStringLiteral("Converting ") + base + QStringLiteral(" File Type..."));
    const fsys::ReadResult head = smf::readMidiFileHead(source, 14);
    if (!head.ok()) {
        failed(r, {}, QStringLiteral("Cannot read %1: %2.").arg(fsys::displayPath(source), head.message));
        return;
    }
    const std::string_view bytes = head.bytes;
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd")
        r.pane += std::string("Error in File Header ") + " !" + kCrLf;
    const uint16_t format = bytes.size() >= 10 ? smf::be16(bytes.substr(8, 2)) : 0;
    if (format >= 32768) {
        failed(r, {}, QStringLiteral("The file header gives format %1, which no MIDI file has.").arg(format));
        return;
    }
    const QString caption = QStringLiteral("Converting MIDI File Type ");
    if (format == 1) {
        progress.setCaption(caption + QStringLiteral("1 to 0"));
        convertWith("dero1ze0", kToolType0, QStringLiteral("Converted from File Type 1 >> File Type 0"), source,
                    tools, progress, options, r);
    } else {
        progress.setCaption(format == 0 ? caption + QStringLiteral("0 to 1") : caption);
        convertWith("doru0zi1", kToolType1, QStringLiteral("Converted from File Type 0 >> File Type 1"), source,
                    tools, progress, options, r);
    }
}

void separate(const QString& source, const SettingsStore::Tools& tools, Progress& progress,
              const PlugInOptions& options, ConvertResult& r)
{
    TrackSplit split = separateTracks(source, toolExpansion(tools, kToolTracks), progress, options.askReplace);
    r.pane = std::move(split.pane);
    r.newFiles = split.written;
    r.failure = split.failure;
    r.refreshFileList = !split.written.isEmpty();
}

} // namespace

Operation operationFromCode(const QString& code)
{
    const QString upper = code.toUpper();
    if (upper == QLatin1String("TRIM") || upper == QLatin1String("TRIMS") || upper == QLatin1String("TRIME"))
        return Operation::Trim;
    if (upper == QLatin1String("REPAIR"))
        return Operation::Repair;
    if (upper == QLatin1String("TYPE"))
        return Operation::Type;
    if (upper == QLatin1String("TRACKS"))
        return Operation::Tracks;
    return Operation::None;
}

ConvertResult convertFile(const QString& code, const QString& source, const SettingsStore::Tools& tools,
                          Progress& progress, const PlugInOptions& options)
{
    ConvertResult r;
    // Temporary files of earlier runs that were killed, beside the songs.
    fsys::removeStaleTemporaries(fsys::folderOf(source));
    const QString fileName = fsys::fileNameOf(source);
    const QString base = nameStem(fileName);
    switch (operationFromCode(code)) {
    case Operation::Trim:
        trim(source, base, tools, progress, options, r);
        break;
    case Operation::Repair:
        repair(source, base, tools, progress, options, r);
        break;
    case Operation::Type:
        changeType(source, base, tools, progress, options, r);
        break;
    case Operation::Tracks:
        separate(source, tools, progress, options, r);
        break;
    case Operation::None:
        break;
    }
    return r;
}

} // namespace convert
