#include "cli/commands.h"

int cmdSummary(const QStringList& /*args*/)
{
    writeStderr(QStringLiteral("corvatune-cli: 'summary' is not available yet"));
    return 2;
}
