#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace testsupport {

TempHome::TempHome()
{
    m_hadOld = qEnvironmentVariableIsSet("CORVATUNE_HOME");
    m_old = qgetenv("CORVATUNE_HOME");
    qputenv("CORVATUNE_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome()
{
    if (m_hadOld)
        qputenv("CORVATUNE_HOME", m_old);
    else
        qunsetenv("CORVATUNE_HOME");
}

QString TempHome::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool writeFile(const QString& path, std::string_view bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::string readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

std::string be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be16(uint16_t v)
{
    return {char(v >> 8), char(v)};
}

std::string vlq(uint64_t v)
{
    std::string out(1, char(v & 0x7F));
    while (v >>= 7)
        out.insert(out.begin(), char(0x80 | (v & 0x7F)));
    return out;
}

std::string smfHeader(uint16_t format, uint16_t tracks, uint8_t divHigh, uint8_t divLow)
{
    return "MThd" + be32(6) + be16(format) + be16(tracks) + std::string{char(divHigh), char(divLow)};
}

std::string smfTrack(std::string_view events)
{
    return "MTrk" + be32(uint32_t(events.size())) + std::string(events);
}

std::string meta(uint64_t delta, uint8_t type, std::string_view data)
{
    return vlq(delta) + std::string{char(0xFF), char(type)} + vlq(data.size()) + std::string(data);
}

std::string endOfTrack(uint64_t delta)
{
    return meta(delta, 0x2F, {});
}

CliRun cli(const QStringList& args)
{
    return cli(args, {});
}

CliRun cli(const QStringList& args, const QStringList& environment)
{
    QProcess p;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
    }
    p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    const QByteArray o = p.readAllStandardOutput(), e = p.readAllStandardError();
    r.out.assign(o.constData(), size_t(o.size()));
    r.err.assign(e.constData(), size_t(e.size()));
    return r;
}

QString dataDir()
{
    return QStringLiteral(CORVATUNE_TEST_DATA);
}

QString binDir()
{
    return QStringLiteral(CORVATUNE_BIN_DIR);
}

std::optional<QString> commaLocalePath()
{
    static const std::optional<QString> path = []() -> std::optional<QString> {
        // Already installed?
        QProcess probe;
        probe.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        if (probe.waitForFinished(10000)) {
            const QString all = QString::fromLocal8Bit(probe.readAllStandardOutput()).toLower();
            if (all.contains(QStringLiteral("de_de.utf8")))
                return QString();
        }
        // Made from the system's locale sources into a folder of our own.
        static QTemporaryDir dir;
        if (!dir.isValid())
            return std::nullopt;
        QProcess make;
        make.start(QStringLiteral("localedef"),
                   {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                    dir.filePath(QString::fromLatin1(kCommaLocale))});
        if (!make.waitForFinished(60000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() > 1)
            return std::nullopt;
        if (!QFileInfo(dir.filePath(QString::fromLatin1(kCommaLocale))).isDir())
            return std::nullopt;
        return dir.path();
    }();
    return path;
}

} // namespace testsupport
