#include "cli/commands.h"

int cmdLength(const QStringList& /*args*/)
{
    writeStderr(QStringLiteral("corvatune-cli: 'length' is not available yet"));
    return 2;
}
