#include "cli/commands.h"

int cmdInfo(const QStringList& /*args*/)
{
    writeStderr(QStringLiteral("corvatune-cli: 'info' is not available yet"));
    return 2;
}
