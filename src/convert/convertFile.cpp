#include "convert/convertFile.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/programFolder.h"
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

void newFile(ConvertResult& r, const QString& destination)
{
    r.pane += std::string(kCrLf) + kCrLf + "New File:" + kCrLf + pathText(destination);
    r.newFiles << destination;
    r.refreshFileList = true;
}

// Stores the tool's output at the destination: a complete new file renamed
// into place, so a replaced source is never half written. Returns why it
// could not, or an empty text.
QString storeConverted(const QString& destination)
{
    const QString converted = programFile(QString::fromLatin1(kOutputFile));
    const fsys::ReadResult output = fsys::readFile(converted);
    if (output.error == fsys::ReadError::NotFound)
        return QStringLiteral("The conversion tool wrote no converted file.");
    if (!output.ok())
        return QStringLiteral("Cannot read the converted file: %1.").arg(output.message);
    const QString failure = fsys::writeFileAtomic(destination, output.bytes);
    if (!failure.isEmpty())
        return failure + QLatin1Char('.');
    fsys::removeFile(converted);
    return {};
}

// Runs `tool` with the expansion of its settings row. Returns the
// destination when the tool ran to its end; otherwise the failure is in `r`.
std::optional<QString> runTool(const char* tool, ToolIndex index, const QString& source,
                               const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options,
                               ConvertResult& r)
{
    const QString expansion = toolCopyChosen(tools, index) ? toolExpansion(tools, index) : QString();
    const PlugInRun run = plugInRun(QString::fromLatin1(tool), source, expansion, tools, progress, options);
    if (!run.finished) {
        failed(r, plugInReportRead(), run.message);
        return std::nullopt;
    }
    return run.destination;
}

// Runs a tool whose output always replaces or accompanies the source (trim,
// type conversion); `done` is the pane's text on success.
void convertWith(const char* tool, ToolIndex index, const QString& done, const QString& source,
                 const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options,
                 ConvertResult& r)
{
    const std::optional<QString> destination = runTool(tool, index, source, tools, progress, options, r);
    if (!destination)
        return;
    const QString failure = storeConverted(*destination);
    const std::string report = plugInReportRead();
    if (!failure.isEmpty()) {
        failed(r, report, failure);
        return;
    }
    r.pane = pathText(source) + kCrLf + toCp1252(done);
    newFile(r, *destination);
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
    const std::optional<QString> destination = runTool("zaruvoz", kToolRepair, source, tools, progress, options, r);
    if (!destination)
        return;
    const std::string report = plugInReportRead();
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
    const QString failure = storeConverted(*destination);
    if (!failure.isEmpty()) {
        r.pane.clear();
        failed(r, report, failure);
        return;
    }
    newFile(r, *destination);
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

void separate(const QString& source, const SettingsStore::Tools& tools, Progress& progress, ConvertResult& r)
{
    TrackSplit split = separateTracks(source, toolExpansion(tools, kToolTracks), progress);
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
    const QString fileName = fsys::fileNameOf(source);
    const QString base = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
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
        separate(source, tools, progress, r);
        return r;
    case Operation::None:
        return r;
    }
    plugInCleanUp();
    return r;
}

} // namespace convert
