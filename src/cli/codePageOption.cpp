/*
 * Takes every --codepage option out of the arguments, in either spelling, and turns its name into
 * a decoding. When the option appears more than once, the last one wins.
 */
#include "cli/codePageOption.h"

#include "cli/commands.h"
#include "settings/optionsFile.h"

bool takeCodePageOption(QStringList& args, std::optional<textcodec::TextDecoding>& choice)
{
    const QString option = QStringLiteral("--codepage");
    for (int i = 0; i < args.size(); ++i) {
        QString name;
        if (args[i] == option) {
            if (i + 1 >= args.size()) {
                writeStderr(QStringLiteral("corvatune-cli: --codepage needs a name (%1)")
                                .arg(textcodec::codePageNamesHelp()));
                return false;
            }
            name = args[i + 1];
            // Both the option and its name leave the list, so the caller sees only what remains.
            args.remove(i, 2);
        } else if (args[i].startsWith(option + '=')) {
            name = args[i].mid(option.size() + 1);
            args.removeAt(i);
        } else {
            continue;
        }
        choice = textcodec::parseCodePageName(name, loadTextDecoding());
        if (!choice) {
            writeStderr(QStringLiteral("corvatune-cli: unknown code page '%1' (known: %2)")
                            .arg(name, textcodec::codePageNamesHelp()));
            return false;
        }
        // The removal shifted the next argument into slot i, so stepping back rechecks it:
        // ["--codepage","x","F"] leaves "F" at index 0.
        --i;
    }
    return true;
}
